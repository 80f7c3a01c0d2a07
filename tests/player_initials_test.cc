#include "standings/player_initials.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ofstats {
namespace {

struct InitialsCase {
  const char* label;
  std::string name;
  std::string initials;
};

TEST(PlayerInitialsTest, TakesTheFirstCharacterOfUpToThreeWords) {
  const std::vector<InitialsCase> cases = {
      {"three words", "Anna Bell Cole", "ABC"},
      {"four words: the fourth is ignored", "Anna Bell Cole Dunn", "ABC"},
      {"two words", "Anna Bell", "AB"},
      {"one word: its first two characters", "Zorro", "Zo"},
      {"one character", "Z", "Z"},
      {"empty name", "", ""},
      {"ends in its first blank", "Anna ", "A"},
      {"ends in its second blank", "Anna Bell ", "AB"},
      // The second blank stands right after the first: the character after
      // the first blank is that second blank.
      {"two blanks in a row", "Anna  Bell", "A B"},
      {"two blanks before the third word", "Anna Bell  Cole", "AB "},
      {"leading blank", " Bob", " B"},
      {"leading blank, two words", " Bob Cole", " BC"},
      {"blanks only", "   ", "   "},
      {"one blank", " ", " "},
      {"case is kept", "anna bell", "ab"},
      {"mixed case", "aNNA bELL cOLE", "abc"},
      {"a tab does not separate words", "Anna\tBell", "An"},
      {"bytes above 127 are kept", "\x8Erik \x99sten", "\x8E\x99"},
      {"one-letter words", "A B C", "ABC"},
      {"digits and signs", "2nd -Team", "2-"},
  };
  for (const InitialsCase& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(PlayerInitials(c.name), c.initials) << "name \"" << c.name << "\"";
  }
}

TEST(PlayerInitialsTest, OnlyExactlyOpeningBracketAndPBecomesOP) {
  const std::vector<InitialsCase> cases = {
      {"one word beginning [P", "[Pirate", "OP"},
      {"one word that is [P", "[P", "OP"},
      {"first word begins with [, second with P", "[x Pete", "OP"},
      {"first word is [, second begins with P", "[ Pete", "OP"},
      {"lower-case p", "[pirate", "[p"},
      {"lower-case second word", "[x pete", "[p"},
      {"other bracket", "(Pirate", "(P"},
      {"P first", "P[irate", "P["},
      // First word [P: its second character is not an initial.
      {"[P then a second word", "[P Q", "[Q"},
      {"[Px then a second word", "[Px y", "[y"},
      {"[P ending in a blank", "[P ", "["},
      // Three characters beginning [P are not replaced.
      {"three words giving [PQ", "[ Pete Quinn", "[PQ"},
      {"three words giving [P and a blank", "[x Pete  Quinn", "[P "},
      {"a space before [P", " [Pirate", " ["},
  };
  for (const InitialsCase& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(PlayerInitials(c.name), c.initials) << "name \"" << c.name << "\"";
  }
}

}  // namespace
}  // namespace ofstats
