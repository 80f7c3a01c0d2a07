#include "common/number_text.h"

#include <charconv>
#include <cmath>

namespace ofstats {

namespace {

// Below 2^24 every whole number is a single value and the next one is 1
// away, so its fewest-digit text is its own digits.
constexpr float kWholeLimit = 16777216.0f;

bool IsSmallWhole(float x) { return x > -kWholeLimit && x < kWholeLimit && x == std::trunc(x); }

// The digits of a whole number below 2^24 in size, a minus sign before a
// negative one, written backwards from `end`; gives where they start.
char* WholeDigits(float x, char* end) {
  const bool negative = x < 0;
  unsigned long value = static_cast<unsigned long>(negative ? -x : x);
  do {
    *--end = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  if (negative) *--end = '-';
  return end;
}

}  // namespace

std::string NumberText(float x) {
  if (x == 0.0f) return "0";
  if (IsSmallWhole(x)) {
    char buffer[16];
    char* const end = buffer + sizeof buffer;
    return std::string(WholeDigits(x, end), end);
  }
  return NumberTextByFullConversion(x);
}

std::string NumberTextByFullConversion(float x) {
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
  if (x == 0.0f) return "00";
  if (IsSmallWhole(x)) {
    // The last two characters of "0" and the digits.
    char buffer[16];
    char* const end = buffer + sizeof buffer;
    char* const start = WholeDigits(x, end);
    start[-1] = '0';
    return std::string(end - 2, end);
  }
  std::string text = "0" + NumberText(x);
  return text.substr(text.size() - 2);
}

}  // namespace ofstats
