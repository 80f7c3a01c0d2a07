// The anchors of the players' rows on the web page.
#include "publish/player_anchor.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace ofstats {
namespace {

// Valid as an HTML id and as a URL's fragment as it is: "player-", then
// lower-case ASCII letters, digits and single hyphens, ending in a hyphen
// and 8 lower-case hex digits.
bool IsValidAnchor(const std::string& id) {
  if (id.rfind("player-", 0) != 0 || id.size() < 7 + 8) return false;
  for (size_t i = 0; i < id.size(); ++i) {
    const char c = id[i];
    const bool plain = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    if (!plain && !(c == '-' && i > 0 && id[i - 1] != '-')) return false;
  }
  const std::string hash = id.substr(id.size() - 8);
  return id[id.size() - 9] == '-' &&
         hash.find_first_not_of("0123456789abcdef") == std::string::npos;
}

TEST(PlayerAnchorTest, HashesTheNamesBytesWithFnv1a) {
  EXPECT_EQ(Fnv1a32(""), 0x811C9DC5u);
  EXPECT_EQ(Fnv1a32("a"), 0xE40C292Cu);
  EXPECT_EQ(Fnv1a32("foobar"), 0xBF9CF968u);
  EXPECT_EQ(Fnv1a32("\xC3\xBC"), 0x119DD44Au);  // the byte 0xC3, then 0xBC
}

std::string HashDigits(const std::string& name) {
  char digits[9];
  std::snprintf(digits, sizeof digits, "%08x", static_cast<unsigned>(Fnv1a32(name)));
  return digits;
}

struct AnchorCase {
  std::string name;
  std::string slug;  // the anchor is "player-", the slug, "-" and the hash
};

TEST(PlayerAnchorTest, IsTheSlugAndTheHashOfTheNameAsShown) {
  EXPECT_EQ(PlayerAnchor("Zorro"), "player-zorro-6cb9fb9f");
  const std::vector<AnchorCase> cases = {
      {"Zorro", "zorro"},
      {"Sir Bob ", "sir-bob"},
      {"  J\xC3\xBCrgen <No-one> #7  ", "j-rgen-no-one-7"},
      {"\xC3\xBC\xC3\xBC", ""},
      {"???", ""},
      {"", ""},
      {std::string(4000, 'W'), std::string(32, 'w')},
      {std::string(31, 'a') + " bc", std::string(31, 'a')},
      {std::string(30, 'a') + " bc", std::string(30, 'a') + "-b"},
      {"<script>alert(1)</script>", "script-alert-1-script"},
  };
  for (const AnchorCase& c : cases) {
    const std::string anchor = PlayerAnchor(c.name);
    EXPECT_TRUE(IsValidAnchor(anchor)) << anchor;
    EXPECT_EQ(anchor, "player-" + c.slug + (c.slug.empty() ? "" : "-") + HashDigits(c.name))
        << c.name;
  }
}

TEST(PlayerAnchorTest, IsTheSameFromRunToRunWhateverTheOtherPlayers) {
  const std::vector<std::string_view> one = {"Ann", "Bob", "Cy"};
  const std::vector<std::string_view> other = {"Dee", "Cy", "Bob", "Ann", "Eve"};
  const std::vector<std::string> first = PlayerAnchors(one);
  const std::vector<std::string> second = PlayerAnchors(other);
  EXPECT_EQ(first[0], second[3]);
  EXPECT_EQ(first[1], second[2]);
  EXPECT_EQ(first[2], second[1]);
  EXPECT_EQ(first[2], PlayerAnchor("Cy"));
}

TEST(PlayerAnchorTest, NamesThatDifferOnlyInCaseOrABlankKeepDistinctAnchors) {
  const std::vector<std::string_view> names = {"Bob",  "bob",  "BOB",  "Bob ", " Bob",
                                               "Bob.", "B ob", "B-ob", "b\tob"};
  const std::vector<std::string> anchors = PlayerAnchors(names);
  const std::set<std::string> distinct(anchors.begin(), anchors.end());
  EXPECT_EQ(distinct.size(), names.size());
  for (size_t i = 0; i < names.size(); ++i) {
    EXPECT_TRUE(IsValidAnchor(anchors[i])) << anchors[i];
    EXPECT_EQ(anchors[i], PlayerAnchor(names[i]));
  }
}

TEST(PlayerAnchorTest, TwoNamesOfOneSlugAndHashAreNumberedInByteOrder) {
  // Two spellings of one name whose FNV-1a hashes are the same.
  const std::string first = "ORBIsfeUdcHamPiOnabcd";
  const std::string second = "oRBisfEudChaMPionabcd";
  ASSERT_EQ(Fnv1a32(first), Fnv1a32(second));
  ASSERT_EQ(PlayerAnchor(first), PlayerAnchor(second));
  const std::string anchor = PlayerAnchor(first);
  EXPECT_EQ(PlayerAnchors({second, "Ann", first}),
            (std::vector<std::string>{anchor + "-2", PlayerAnchor("Ann"), anchor}));
  EXPECT_EQ(PlayerAnchors({first, second}), (std::vector<std::string>{anchor, anchor + "-2"}));
}

}  // namespace
}  // namespace ofstats
