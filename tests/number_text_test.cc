/*
 * Compares the decimal text of singles, and the two-character text made from it, with tables that
 * reach from zero to the largest and smallest values, infinity and NaN. Fractions are also read
 * back through TextValue, which ties the writing to the reading.
 */
#include "common/number_text.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "common/text_value.h"

namespace ofstats {
namespace {

// Serves both tables: `text` is the whole number text in one and its last two characters in the
// other.
struct TextCase {
  const char* label;
  float value;
  std::string text;
};

TEST(NumberTextTest, WritesPlainDecimalTexts) {
  const float inf = std::numeric_limits<float>::infinity();
  const std::vector<TextCase> cases = {
      {"zero", 0.0f, "0"},
      {"negative zero", -0.0f, "0"},
      {"one digit", 7.0f, "7"},
      {"whole number", 1234.0f, "1234"},
      {"negative whole number", -56.0f, "-56"},
      {"largest exact whole number", 16777216.0f, "16777216"},
      {"one tenth, shortest text", 0.1f, "0.1"},
      {"negative fraction", -0.5f, "-0.5"},
      {"two fraction digits", 2.25f, "2.25"},
      {"one third, shortest text", 1.0f / 3.0f, "0.33333334"},
      {"small value without exponent", 1e-10f, "0.0000000001"},
      // Plain notation, never an exponent: a whole value shows all its digits,
      // which are the exact value of the single.
      {"large value without exponent", 1e20f, "100000002004087734272"},
      {"largest single", FLT_MAX, "340282346638528859811704183484516925440"},
      {"smallest subnormal", std::numeric_limits<float>::denorm_min(),
       "0.000000000000000000000000000000000000000000001"},
      {"infinity", inf, "inf"},
      {"negative infinity", -inf, "-inf"},
      {"not a number", std::numeric_limits<float>::quiet_NaN(), "nan"},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(NumberText(c.value), c.text);
  }
}

TEST(NumberTextTest, FractionsReadBackAsTheSameSingle) {
  // The fewest digits that read back as the same single, never an exponent.
  const std::vector<float> values = {0.3f,      1.1f,   3.14159265f, -2.7182818f, 123.456f,
                                     0.000123f, 99.99f, 1e-7f,       6.02e23f,    -1e-30f};
  for (float value : values) {
    std::string text = NumberText(value);
    SCOPED_TRACE(text);
    EXPECT_EQ(text.find_first_of("eE"), std::string::npos);
    // Exact equality is meant: the text may be short, but it must still single out this very value
    // and not a neighbour.
    EXPECT_EQ(TextValue(text), value);
    EXPECT_NE(text.front(), ' ');
  }
  // Reading back alone would also accept a longer text such as "1.10000002", so these fix the
  // shortest one.
  EXPECT_EQ(NumberText(1.1f), "1.1");
  EXPECT_EQ(NumberText(123.456f), "123.456");
  EXPECT_EQ(NumberText(1e-7f), "0.0000001");
}

TEST(TwoDigitTextTest, GivesTheLastTwoCharactersOfZeroAndTheNumberText) {
  // Follows from putting "0" before the number text and keeping two characters: 100 gives "0100"
  // and so "00", 0.5 gives "00.5" and so ".5", infinity gives "0inf" and so "nf". A minus sign
  // survives before one digit, "0-1" to "-1", but not before two, "0-10" to "10".
  const std::vector<TextCase> cases = {
      {"zero", 0.0f, "00"},
      {"one", 1.0f, "01"},
      {"nine", 9.0f, "09"},
      {"ten", 10.0f, "10"},
      {"forty-two", 42.0f, "42"},
      {"ninety-nine", 99.0f, "99"},
      {"one hundred", 100.0f, "00"},
      {"one hundred and seven", 107.0f, "07"},
      {"nineteen ninety-nine", 1999.0f, "99"},
      {"minus one", -1.0f, "-1"},
      {"minus nine", -9.0f, "-9"},
      {"minus ten", -10.0f, "10"},
      {"minus forty-five", -45.0f, "45"},
      {"negative zero", -0.0f, "00"},
      {"a half", 0.5f, ".5"},
      {"one and a quarter", 1.25f, "25"},
      {"twelve and a half", 12.5f, ".5"},
      {"infinity", std::numeric_limits<float>::infinity(), "nf"},
      {"not a number", std::numeric_limits<float>::quiet_NaN(), "an"},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(TwoDigitText(c.value), c.text);
  }
}

}  // namespace
}  // namespace ofstats
