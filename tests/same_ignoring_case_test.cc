#include "files/same_ignoring_case.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ofstats {
namespace {

TEST(SameIgnoringCaseTest, TakesOnlyTheLettersAToZAsTheSameInEitherCase) {
  struct Case {
    std::string_view a, b;
    bool same;
  };
  const Case cases[] = {
      {"ORB07.DAT", "orb07.dat", true},
      {"WINNERS.ORB", "Winners.Orb", true},
      {"ORB07.DAT", "ORB07.DAT", true},
      {"", "", true},
      {"ORB07.DAT", "ORB07.DA", false},   // lengths differ
      {"ORB07.DAT", "ORB08.DAT", false},  // digits are compared as they are
      {"ORB.EXE", "ORB_EXE", false},      // so is punctuation
      {"\x8E"
       "RB",
       "\x84"
       "RB",
       false},            // code page 437 letters are not folded
      {"@", "`", false},  // the bytes beside A-Z and a-z are not letters
      {"[", "{", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SameIgnoringCase(c.a, c.b), c.same) << c.a << " / " << c.b;
    EXPECT_EQ(SameIgnoringCase(c.b, c.a), c.same) << c.b << " / " << c.a;
  }
}

TEST(ChooseEntryTest, TakesTheExactNameElseTheFirstMatchInByteOrder) {
  struct Case {
    const char* title;
    std::vector<std::string> names;
    std::optional<size_t> chosen;
  };
  const Case cases[] = {
      {"exact name", {"ORB02.DAT"}, 0},
      {"exact name before earlier other cases", {"Orb02.dat", "orb02.dat", "ORB02.DAT"}, 2},
      {"lower case only", {"ORB03.DAT", "orb02.dat"}, 1},
      // Byte order: upper-case letters come before lower-case ones, wherever
      // the names stand in the listing.
      {"first in byte order", {"orb02.dat", "oRB02.dat", "Orb02.dat"}, 2},
      {"no match", {"ORB2.DAT", "ORB02.DA", "ORB02.DATX", "XORB02.DAT"}, std::nullopt},
      {"only letters fold",
       {"ORB02\x0E"
        "DAT",
        "orb02.dax"},
       std::nullopt},
      {"empty listing", {}, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ChooseEntry(c.names, "ORB02.DAT"), c.chosen) << c.title;
  }
}

}  // namespace
}  // namespace ofstats
