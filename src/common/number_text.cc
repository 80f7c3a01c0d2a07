#include "common/number_text.h"

#include <charconv>
#include <cmath>

namespace ofstats {

std::string NumberText(float x) {
  if (std::isnan(x)) return "nan";
  if (std::isinf(x)) return x < 0 ? "-inf" : "inf";
  if (x == 0.0f) return "0";
  // The largest single value has 39 digits before the point and the smallest
  // subnormal 149 after it: 160 characters hold every fixed-notation text.
  char buffer[160];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::fixed);
  return std::string(buffer, result.ptr);
}

std::string TwoDigitText(float x) {
  std::string text = "0" + NumberText(x);
  return text.substr(text.size() - 2);
}

}  // namespace ofstats
