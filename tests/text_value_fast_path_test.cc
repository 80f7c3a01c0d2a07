// TextValueDouble reads short plain texts without the general conversion;
// these check that it gives the general conversion's value bit for bit.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "common/text_value.h"

namespace ofstats {
namespace {

std::uint64_t Bits(double x) {
  std::uint64_t bits;
  std::memcpy(&bits, &x, sizeof bits);
  return bits;
}

void ExpectSameAsFullConversion(const std::string& text) {
  EXPECT_EQ(Bits(TextValueDouble(text)), Bits(TextValueDoubleByFullConversion(text)))
      << "text \"" << text << "\"";
  EXPECT_EQ(Bits(static_cast<double>(TextValue(text))),
            Bits(static_cast<double>(static_cast<float>(TextValueDoubleByFullConversion(text)))))
      << "text \"" << text << "\"";
}

TEST(TextValueFastPathTest, ChosenTextsReadAsTheFullConversionReadsThem) {
  const std::vector<std::string> texts = {"",
                                          "0",
                                          "-0",
                                          "+0",
                                          "-0.0",
                                          "-.0",
                                          "-0.",
                                          "+",
                                          "-",
                                          ".",
                                          "+.",
                                          "-.",
                                          "..",
                                          "5",
                                          "-5",
                                          "+5",
                                          "5.",
                                          ".5",
                                          "-.5",
                                          "15001.125",
                                          "15317.8125",
                                          "15314",
                                          "0.1",
                                          "0.3",
                                          "2.675",
                                          "1.005",
                                          "123456789012345",
                                          "1234567890123456",
                                          "999999999999999",
                                          "9999999999999999",
                                          "99999999999999.9",
                                          "9999999999999.99",
                                          "0.000000000000001",
                                          ".000000000000001",
                                          "0.0000000000000001",
                                          "000000000000007",
                                          "0000000000000007",
                                          "  42",
                                          "\t-3",
                                          "\n\n8.5",
                                          "4 2",
                                          "4\t2",
                                          "4\n2",
                                          "- 4",
                                          "+ 4",
                                          "4 .5",
                                          "4. 5",
                                          "1e5",
                                          "1E5",
                                          "1d5",
                                          "1D5",
                                          "1e",
                                          "1x",
                                          "1.2.3",
                                          "1..2",
                                          "12abc",
                                          "-7T",
                                          "3/4",
                                          "7,5",
                                          "1\r",
                                          "12345678.9",
                                          "0.5e-3",
                                          "9007199254740993",
                                          "4503599627370497.5",
                                          "1.7976931348623157",
                                          "340282356779733661637539395458142568448",
                                          "0.30000000000000004",
                                          "123456.7890123"};
  for (const std::string& text : texts) ExpectSameAsFullConversion(text);
}

TEST(TextValueFastPathTest, ManyShortTextsReadAsTheFullConversionReadsThem) {
  // Random texts of digits, at most one or two points, a sign, blanks and a
  // few other characters, of up to 20 characters: most take the short way,
  // the rest the full one, and both must agree.
  std::mt19937 random(20240601);
  const std::string alphabet = "0123456789012345678901234567890123456789..-+ eEdDx";
  for (int n = 0; n < 200000; ++n) {
    std::string text;
    const int length = static_cast<int>(random() % 21);
    const int shape = static_cast<int>(random() % 4);
    if (shape == 0 && random() % 2 == 0) text += (random() % 2 == 0) ? '-' : '+';
    for (int i = 0; i < length; ++i) {
      if (shape == 3) {
        text += alphabet[random() % alphabet.size()];
      } else {
        text += static_cast<char>('0' + random() % 10);
      }
    }
    if (shape == 1 || shape == 2) {
      const size_t at = text.empty() ? 0 : random() % (text.size() + 1);
      text.insert(at, 1, '.');
    }
    if (shape == 2) text.insert(0, "-");
    ExpectSameAsFullConversion(text);
    if (HasFailure()) return;
  }
}

TEST(TextValueFastPathTest, DayNumbersWithFractionsReadAsTheFullConversionReadsThem) {
  // Day numbers of turns: whole days and a fraction of up to ten digits.
  for (int day = 0; day < 40000; day += 7) {
    for (int digits = 1; digits <= 10; ++digits) {
      const std::string fraction = std::to_string(day * 2654435761u % 10000000000u);
      const std::string text = std::to_string(day) + "." + fraction.substr(0, digits);
      ExpectSameAsFullConversion(text);
      ExpectSameAsFullConversion("-" + text);
    }
  }
}

}  // namespace
}  // namespace ofstats
