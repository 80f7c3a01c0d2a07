#include "common/text_value.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace ofstats {
namespace {

struct ValueCase {
  const char* label;
  std::string text;
  float value;
};

TEST(TextValueTest, ReadsTheNumberTheTextBeginsWith) {
  const std::vector<ValueCase> cases = {
      {"whole number", "42", 42.0f},
      {"plus sign", "+7", 7.0f},
      {"minus sign", "-13", -13.0f},
      {"fraction", "2.25", 2.25f},
      {"point first", ".5", 0.5f},
      {"point last", "5.", 5.0f},
      {"negative point first", "-.75", -0.75f},
      {"leading zeros", "007", 7.0f},
      {"upper-case exponent", "5E2", 500.0f},
      {"lower-case exponent", "5e2", 500.0f},
      {"upper-case D exponent", "5D2", 500.0f},
      {"lower-case d exponent", "5d-1", 0.5f},
      {"exponent with plus", "1.5e+3", 1500.0f},
      {"exponent after point", "5.e1", 50.0f},
      {"exponent after point first", ".5e1", 5.0f},
      {"exponent of many digits", "1e00000000000000000001", 10.0f},
      {"zero with huge exponent", "0e99999", 0.0f},
      {"fraction of a single value", "0.1", 0.1f},
  };
  for (const ValueCase& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(TextValue(c.text), c.value) << "text \"" << c.text << "\"";
  }
}

TEST(TextValueTest, SkipsBlanksTabsAndLineFeedsWhereverTheyStand) {
  const std::vector<ValueCase> cases = {
      {"leading blanks", "   12", 12.0f},
      {"leading tab and line feed", "\t\n12", 12.0f},
      {"trailing blanks", "12   ", 12.0f},
      {"between digits", "1 2 3", 123.0f},
      {"tab and line feed between digits", "1\t2\n3", 123.0f},
      {"after the sign", "-  5", -5.0f},
      {"around the point", "3 . 2 5", 3.25f},
      {"after a leading point", ". 5x", 0.5f},
      {"before the exponent letter", "5 e2", 500.0f},
      {"after the exponent letter", "5e 2", 500.0f},
      {"between exponent sign and digits", "5e- 1", 0.5f},
      {"between exponent digits", "1e1 0", 1e10f},
  };
  for (const ValueCase& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(TextValue(c.text), c.value) << "text \"" << c.text << "\"";
  }
}

TEST(TextValueTest, StopsAtTheFirstCharacterThatCannotContinueTheNumber) {
  const std::vector<ValueCase> cases = {
      {"letters after digits", "12abc", 12.0f},
      {"second point", "1.2.3", 1.2f},
      {"comma", "1,5", 1.0f},
      {"second sign", "5-3", 5.0f},
      {"exponent letter without digits", "5e", 5.0f},
      {"exponent letter and sign without digits", "5e+", 5.0f},
      {"exponent letter followed by a letter", "5Ex", 5.0f},
      {"exponent letter then blanks only", "5 d  ", 5.0f},
      {"fraction then bare exponent letter", "2.5D-", 2.5f},
      {"hexadecimal prefix", "0x1A", 0.0f},
      // A carriage return is not skipped: it ends the number like any other
      // character that cannot continue it.
      {"carriage return between digits", "1\r2", 1.0f},
      {"second exponent", "1e2e3", 100.0f},
  };
  for (const ValueCase& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(TextValue(c.text), c.value) << "text \"" << c.text << "\"";
  }
}

TEST(TextValueTest, ATextWithNoDigitInItsNumberIsZero) {
  const std::vector<std::string> texts = {
      "",    " ",   "\t\n", "-",   "+",   ".",   "-.",   "+.e5",     "E5",  "e5",   "D5",  "--5",
      "+-5", "abc", "\r5",  "nan", "NaN", "inf", "-inf", "infinity", "INF", "-nan", "x12", "$5"};
  for (const std::string& text : texts) {
    SCOPED_TRACE("text \"" + text + "\"");
    float value = TextValue(text);
    EXPECT_EQ(value, 0.0f);
    EXPECT_FALSE(std::isnan(value));
  }
}

TEST(TextValueTest, ValuesBeyondSinglePrecisionBecomeInfinitiesOrZero) {
  const float inf = std::numeric_limits<float>::infinity();
  EXPECT_EQ(TextValue("1e999"), inf);
  EXPECT_EQ(TextValue("-1e999"), -inf);
  // Too large for single precision, though not for double precision.
  EXPECT_EQ(TextValue("1e39"), inf);
  EXPECT_EQ(TextValue("-1e39"), -inf);
  EXPECT_EQ(TextValueDouble("1e39"), 1e39);
  // The largest single value and the texts on either side of the half-way
  // point between it and 2^128 (3.40282356779...e38).
  EXPECT_EQ(TextValue("3.4028235e38"), FLT_MAX);
  EXPECT_EQ(TextValue("3.40282356e38"), FLT_MAX);
  EXPECT_EQ(TextValue("3.40282357e38"), inf);
  EXPECT_EQ(TextValue("1e-999"), 0.0f);
  EXPECT_EQ(TextValueDouble("1e-999"), 0.0);
  // Below half the smallest single subnormal (about 7.0e-46) the value is 0;
  // above it, the smallest subnormal.
  EXPECT_EQ(TextValue("5e-46"), 0.0f);
  EXPECT_EQ(TextValue("1e-45"), std::numeric_limits<float>::denorm_min());
}

TEST(TextValueTest, RoundsCorrectlyToDoubleThenToSingle) {
  // 1 + 2^-24 is half-way between the singles 1 and 1 + 2^-23; ties go to the
  // even one.
  EXPECT_EQ(TextValue("1.000000059604644775390625"), 1.0f);
  // 1 + 3 * 2^-24 is half-way between 1 + 2^-23 and 1 + 2^-22: even is the
  // upper one.
  EXPECT_EQ(TextValue("1.000000178813934326171875"), 1.0f + 0x1p-22f);
  // 1 + 2^-24 + 2^-52 is a double just above the half-way point, so it rounds
  // up to the next single.
  EXPECT_EQ(TextValueDouble("1.0000000596046449974352299250313080847263336181640625"),
            1.0 + 0x1p-24 + 0x1p-52);
  EXPECT_EQ(TextValue("1.0000000596046449974352299250313080847263336181640625"), 1.0f + 0x1p-23f);
  // 1 + 2^-24 + 2^-80 lies above the half-way point too, but its nearest
  // double is the half-way point itself, and from there the tie goes to 1:
  // the value is rounded to double first and to single afterwards.
  const std::string justAboveHalf =
      "1.00000005960464477539062582718061255302767487140869206996285356581211090087890625";
  EXPECT_EQ(TextValueDouble(justAboveHalf), 1.0 + 0x1p-24);
  EXPECT_EQ(TextValue(justAboveHalf), 1.0f);
  // 0.1 is carried as the double nearest to it.
  EXPECT_EQ(TextValueDouble("0.1"), 0.1);
  EXPECT_EQ(TextValueDouble("-2.5e-3"), -2.5e-3);
}

TEST(TextValueTest, HandlesTextsOfMillionsOfDigits) {
  const size_t five = 5'000'000;
  EXPECT_EQ(TextValue(std::string(five, '7')), std::numeric_limits<float>::infinity());
  EXPECT_EQ(TextValue("-" + std::string(five, '9')), -std::numeric_limits<float>::infinity());
  EXPECT_EQ(TextValue(std::string(five, '0') + "1.5"), 1.5f);
  EXPECT_EQ(TextValue("0." + std::string(five, '0') + "1"), 0.0f);
  // The half-way point between 1 and the next double, then millions of
  // zeros: a tie, to even (1). One more digit 1 at the very end puts the
  // value above the tie, so every digit must have been taken into account.
  const std::string half = "1.00000000000000011102230246251565404236316680908203125";
  EXPECT_EQ(TextValueDouble(half + std::string(five, '0')), 1.0);
  EXPECT_EQ(TextValueDouble(half + std::string(five, '0') + "1"), std::nextafter(1.0, 2.0));
  // Blanks between the digits of a long text are skipped as well.
  std::string spaced;
  for (size_t i = 0; i < five / 2; ++i) spaced += "0 ";
  spaced += "2 5";
  EXPECT_EQ(TextValue(spaced), 25.0f);
}

}  // namespace
}  // namespace ofstats
