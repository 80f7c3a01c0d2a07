// NumberText and TwoDigitText write small whole values without the general
// conversion; these check that they give the general conversion's text.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "common/number_text.h"

namespace ofstats {
namespace {

// The zero in front gives a one-character text the two characters that substr needs: "7" becomes
// "07". Longer texts lose their front: "1234" becomes "01234", then "34".
std::string TwoDigitsByFullConversion(float x) {
  const std::string text = "0" + NumberTextByFullConversion(x);
  return text.substr(text.size() - 2);
}

// Compares texts, not values, so that NaN, which is unequal to itself, can be checked too.
void ExpectSameAsFullConversion(float x) {
  EXPECT_EQ(NumberText(x), NumberTextByFullConversion(x)) << "value " << x;
  EXPECT_EQ(TwoDigitText(x), TwoDigitsByFullConversion(x)) << "value " << x;
}

TEST(NumberTextFastPathTest, WholeValuesNearZeroWriteAsTheFullConversionWritesThem) {
  for (int n = -100000; n <= 100000; ++n) {
    ExpectSameAsFullConversion(static_cast<float>(n));
    // Stops at the first bad value; a general fault would otherwise report up to 200,001 of them.
    if (HasFailure()) return;
  }
}

TEST(NumberTextFastPathTest, ValuesAtTheEdgesWriteAsTheFullConversionWritesThem) {
  // This is 2^24, up to which every whole number is exact in a single. Its neighbours below are
  // 16777215 and 16777218, since the spacing doubles here.
  const float limit = 16777216.0f;
  const float values[] = {0.0f,
                          -0.0f,
                          0.5f,
                          -0.5f,
                          1.5f,
                          99.75f,
                          -9.25f,
                          limit,
                          -limit,
                          std::nextafter(limit, 0.0f),
                          -std::nextafter(limit, 0.0f),
                          std::nextafter(limit, 2 * limit),
                          1e7f,
                          123456789.0f,
                          3e9f,
                          -3e9f,
                          1e30f,
                          std::numeric_limits<float>::max(),
                          std::numeric_limits<float>::lowest(),
                          std::numeric_limits<float>::min(),
                          std::numeric_limits<float>::denorm_min(),
                          std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity(),
                          std::numeric_limits<float>::quiet_NaN()};
  for (float x : values) ExpectSameAsFullConversion(x);
}

TEST(NumberTextFastPathTest, ManyValuesWriteAsTheFullConversionWritesThem) {
  // Whole values of every size up to 2^25 and values of any bit pattern.
  std::mt19937 random(20240602);
  // The fixed seed gives the same values in every run, so a failure can be repeated.
  for (int n = 0; n < 100000; ++n) {
    // The cast comes before the subtraction to make it signed. The range is -33554432 to 33554431,
    // and values beyond 2^24 may be rounded, as 33554431 is to 33554432.
    const float whole =
        static_cast<float>(static_cast<std::int32_t>(random() % (1u << 26)) - (1 << 25));
    ExpectSameAsFullConversion(whole);
    const std::uint32_t bits = static_cast<std::uint32_t>(random());
    float any;
    // Copying the bytes is the defined way to read an integer's bits as a float; infinities and
    // NaNs can come up.
    std::memcpy(&any, &bits, sizeof any);
    ExpectSameAsFullConversion(any);
    if (HasFailure()) return;
  }
}

}  // namespace
}  // namespace ofstats
