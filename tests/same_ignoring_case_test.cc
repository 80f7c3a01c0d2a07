#include "common/same_ignoring_case.h"

#include <gtest/gtest.h>

#include <string_view>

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

}  // namespace
}  // namespace ofstats
