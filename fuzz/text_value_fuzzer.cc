// Fuzzes TextValue on any text and checks what holds for every value: the
// single-precision value is the rounding of the double one, a finite value's
// decimal text reads back as the same value, and the two-digit text of any
// value has two characters.
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "common/number_text.h"
#include "common/round_to_float.h"
#include "common/text_value.h"

namespace {

[[noreturn]] void Finding(const char* what, std::string_view text) {
  std::fprintf(stderr, "%s for the text \"%.*s\"\n", what, static_cast<int>(text.size()),
               text.data());
  std::abort();
}

bool SameBits(float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  double wide = ofstats::TextValueDouble(text);
  float value = ofstats::TextValue(text);
  if (std::isnan(wide)) Finding("a NaN was read", text);
  if (!SameBits(value, ofstats::RoundToFloat(wide))) {
    Finding("TextValue is not the rounding of TextValueDouble", text);
  }
  std::string written = ofstats::NumberText(value);
  if (std::isfinite(value)) {
    if (written.find_first_of("eE") != std::string::npos) Finding("an exponent was written", text);
    float back = ofstats::TextValue(written);
    // Negative zero is written "0" and reads back as zero.
    if (!SameBits(back, value) && !(value == 0 && back == 0)) {
      Finding("the written number does not read back as the same value", text);
    }
  }
  if (ofstats::TwoDigitText(value).size() != 2) Finding("a two-digit text is not 2 long", text);
  float rounded = ofstats::RoundHalfUp(wide);
  if (std::isfinite(wide) && std::isfinite(rounded) && rounded != std::floor(rounded)) {
    Finding("a rounded value is not whole", text);
  }
  return 0;
}
