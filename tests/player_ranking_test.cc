// Player averages, totals text, ranking keys and the order of the players.
#include "ranking/player_ranking.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <limits>
#include <numeric>

#include "platform/disk_directory.h"
#include "support/scratch_directory.h"

namespace ofstats {
namespace {

using testing::ScratchDirectory;

// A roster and the lists sized for it, prepared against a scratch game
// directory (which holds a winners file only when a test writes one).
class Ranking {
 public:
  // The record stays valid only until the next Add.
  PlayerRecord& Add(const std::string& name) {
    PlayerRecord& player = roster_.FindOrAdd(name, 0);
    lists_.RankKey.resize(roster_.Count());
    lists_.RankOrder.resize(roster_.Count());
    return player;
  }
  void PrepareAll(const RunOptions& options = {}) {
    DiskDirectory directory(dir_.Path());
    std::vector<std::string> names;
    for (size_t p = 1; p <= roster_.Count(); ++p) names.push_back(roster_.Player(p).Name);
    WinnersFile winners(directory, names);
    for (size_t p = 1; p <= roster_.Count(); ++p) {
      PreparePlayer(p, winners, options, roster_, lists_);
    }
  }
  const ScratchDirectory& Dir() const { return dir_; }
  PlayerRecord& Player(size_t p) { return roster_.Player(p); }
  PlayerTableOrder& Lists() { return lists_; }

 private:
  ScratchDirectory dir_;
  PlayerRoster roster_;
  PlayerTableOrder lists_;
};

struct AverageCase {
  float averaged;
  float armies, countries, commendations;
  float averageArmies, averageCountries, averageCommendations;
};

void PrintTo(const AverageCase& c, std::ostream* out) {
  *out << c.armies << "/" << c.averaged << ", " << c.countries << "/" << c.averaged << ", "
       << c.commendations << "/" << c.averaged;
}

class AveragesTest : public ::testing::TestWithParam<AverageCase> {};

TEST_P(AveragesTest, AveragesAreRoundedHalvesUp) {
  const AverageCase& c = GetParam();
  Ranking ranking;
  PlayerRecord& player = ranking.Add("Zorro");
  player.AveragedGames = c.averaged;
  player.ActiveGames = c.averaged;
  player.ArmiesTotal = c.armies;
  player.CountriesTotal = c.countries;
  player.CommendationsTotal = c.commendations;
  ranking.PrepareAll();
  EXPECT_EQ(player.AverageArmies, c.averageArmies);
  EXPECT_EQ(player.AverageCountries, c.averageCountries);
  EXPECT_EQ(player.AverageCommendations, c.averageCommendations);
  // Without a winners file the key rests on the averages alone.
  EXPECT_EQ(ranking.Lists().RankKey[0], c.averageArmies + c.averageCountries * 1.5f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AveragesTest,
    ::testing::Values(AverageCase{2, 7, 5, 9, 4, 3, 5}, AverageCase{3, 10, 11, 1, 3, 4, 0},
                      AverageCase{3, 11, 10, 2, 4, 3, 1}, AverageCase{4, 2, 6, 10, 1, 2, 3},
                      AverageCase{1, 950, 40, 12, 950, 40, 12},
                      AverageCase{7, 100, 15, 13, 14, 2, 2}, AverageCase{0, 0, 0, 0, 0, 0, 0}));

TEST(PlayerRankingTest, NoAveragedGamesGivesZeroAveragesAndKeyOfRankAlone) {
  Ranking ranking;
  ranking.Dir().WriteFile("WINNERS.ORB", "3\r\nRaven\r\n");
  PlayerRecord& player = ranking.Add("Raven");
  player.NeedsGames = 2;
  player.EliminatedGames = 1;
  ranking.PrepareAll();
  EXPECT_EQ(player.Rank, 3.0f);
  EXPECT_EQ(player.AverageArmies, 0.0f);
  EXPECT_EQ(player.AverageCountries, 0.0f);
  EXPECT_EQ(player.AverageCommendations, 0.0f);
  EXPECT_EQ(ranking.Lists().RankKey[0], 3000.0f);
}

TEST(PlayerRankingTest, KeyWeighsRankAThousandAndCountriesOneAndAHalf) {
  Ranking ranking;
  ranking.Dir().WriteFile("WINNERS.ORB", "7\r\nOther\r\n2\r\nKestrel\r\n");
  PlayerRecord& player = ranking.Add("Kestrel");
  player.AveragedGames = 1;
  player.ArmiesTotal = 3;
  player.CountriesTotal = 5;
  player.CommendationsTotal = 99;  // commendations do not enter the key
  ranking.PrepareAll();
  EXPECT_EQ(player.Rank, 2.0f);
  EXPECT_EQ(ranking.Lists().RankKey[0], 2010.5f);
  EXPECT_EQ(ranking.Lists().RankOrder[0], 1u);
}

TEST(PlayerRankingTest, RankOneWithNothingElseComesAfterKeyOf1010) {
  Ranking ranking;
  ranking.Dir().WriteFile("WINNERS.ORB", "1\r\nRookie\r\n");
  ranking.Add("Rookie");  // key 1000
  PlayerRecord& veteran = ranking.Add("Veteran");
  veteran.AveragedGames = 2;
  veteran.ArmiesTotal = 1900;
  veteran.CountriesTotal = 80;  // key 950 + 40 x 1.5 = 1010
  ranking.PrepareAll();
  EXPECT_EQ(ranking.Lists().RankKey[0], 1000.0f);
  EXPECT_EQ(ranking.Lists().RankKey[1], 1010.0f);
  EXPECT_EQ(ranking.Lists().RankOrder, (std::vector<size_t>{1, 2}));
  OrderPlayers(ranking.Lists());
  EXPECT_EQ(ranking.Lists().RankOrder, (std::vector<size_t>{2, 1}));
  EXPECT_EQ(ranking.Lists().RankKey, (std::vector<float>{1010, 1000}));
}

TEST(PlayerRankingTest, EveryPlayerGetsItsOwnRankAndListPosition) {
  Ranking ranking;
  ranking.Dir().WriteFile("WINNERS.ORB", "5\r\nB\r\n9\r\nC\r\n4\r\nB\r\n");
  ranking.Add("A");
  ranking.Add("B");
  ranking.Add("C");
  ranking.PrepareAll();
  EXPECT_EQ(ranking.Player(1).Rank, 0.0f);
  EXPECT_EQ(ranking.Player(2).Rank, 5.0f);
  EXPECT_EQ(ranking.Player(3).Rank, 9.0f);
  EXPECT_EQ(ranking.Lists().RankKey, (std::vector<float>{0, 5000, 9000}));
  EXPECT_EQ(ranking.Lists().RankOrder, (std::vector<size_t>{1, 2, 3}));
}

struct TotalsCase {
  float needs, active, won, eliminated;
  std::string text;
};

void PrintTo(const TotalsCase& c, std::ostream* out) { *out << c.text; }

class TotalsTextTest : public ::testing::TestWithParam<TotalsCase> {};

TEST_P(TotalsTextTest, CountsInTwoDigitsWithTheirMarkers) {
  const TotalsCase& c = GetParam();
  PlayerRecord player;
  player.NeedsGames = c.needs;
  player.ActiveGames = c.active;
  player.WonGames = c.won;
  player.EliminatedGames = c.eliminated;
  EXPECT_EQ(TotalsText(player), c.text);
  EXPECT_EQ(TotalsText(player).size(), 38u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TotalsTextTest,
    ::testing::Values(TotalsCase{1, 2, 0, 11, "Totals:  01(N)   02(A)   00(W)   11(E)"},
                      TotalsCase{0, 0, 0, 0, "Totals:  00(N)   00(A)   00(W)   00(E)"},
                      TotalsCase{100, 123, 7, 250, "Totals:  00(N)   23(A)   07(W)   50(E)"},
                      TotalsCase{99, 10, 9, 1, "Totals:  99(N)   10(A)   09(W)   01(E)"}));

TEST(PlayerRankingTest, WithoutDetailedGamesTextBecomesTheTotalsText) {
  Ranking ranking;
  PlayerRecord& player = ranking.Add("Zorro");
  player.GamesText = "01(A) 03(W) ";
  player.NeedsGames = 1;
  player.ActiveGames = 2;
  player.AveragedGames = 2;
  player.EliminatedGames = 11;
  ranking.PrepareAll();
  EXPECT_EQ(player.GamesText, "Totals:  01(N)   02(A)   00(W)   11(E)");
}

TEST(PlayerRankingTest, DetailedKeepsTheGamesTextExactly) {
  Ranking ranking;
  ranking.Add("Zorro");
  ranking.Add("Raven");
  ranking.Player(1).GamesText = "01(A) 03(W) 05(E) 07(N) 08(A) 11(A) 12";
  ranking.Player(1).ActiveGames = 3;
  ranking.Player(2).NeedsGames = 4;
  RunOptions detailed;
  detailed.Detailed = true;
  ranking.PrepareAll(detailed);
  EXPECT_EQ(ranking.Player(1).GamesText, "01(A) 03(W) 05(E) 07(N) 08(A) 11(A) 12");
  EXPECT_EQ(ranking.Player(2).GamesText, "");
}

struct OrderCase {
  std::vector<float> keys;
  std::vector<size_t> order;
};

void PrintTo(const OrderCase& c, std::ostream* out) {
  *out << "keys";
  for (float key : c.keys) *out << " " << key;
}

class OrderPlayersTest : public ::testing::TestWithParam<OrderCase> {};

TEST_P(OrderPlayersTest, GivesTheRowOrder) {
  const OrderCase& c = GetParam();
  PlayerTableOrder lists;
  lists.RankKey = c.keys;
  lists.RankOrder.resize(c.keys.size());
  std::iota(lists.RankOrder.begin(), lists.RankOrder.end(), size_t{1});
  OrderPlayers(lists);
  EXPECT_EQ(lists.RankOrder, c.order);
  for (size_t r = 0; r < c.order.size(); ++r) {
    EXPECT_EQ(lists.RankKey[r], c.keys[c.order[r] - 1]) << "row " << r + 1;
  }
}

// The hand cases below step through the exchange (for every j, for every
// k: exchange positions j and k when key j > key k) by hand; each line is
// the key list after one exchange, the roster positions below it.
//
// Keys 2 2 2 1 3 (players 1..5):
//   j1: k4 2>1         1 2 2 2 3   order 4 2 3 1 5
//   j2: k1 2>1         2 1 2 2 3   order 2 4 3 1 5
//   j3: k2 2>1         2 2 1 2 3   order 2 3 4 1 5
//   j4: k3 2>1         2 2 2 1 3   order 2 3 1 4 5
//   j5: k1 3>2         3 2 2 1 2   order 5 3 1 4 2
//       k4 2>1         3 2 2 2 1   order 5 3 1 2 4
// Keys 5 1 5 1 5:
//   j1: k2 5>1         1 5 5 1 5   order 2 1 3 4 5
//   j2: k1 5>1         5 1 5 1 5   order 1 2 3 4 5
//   j3: k2 5>1         5 5 1 1 5   order 1 3 2 4 5
//   j4: none
//   j5: k3 5>1         5 5 5 1 1   order 1 3 5 4 2
// Keys 1 2 3 4:
//   j1: none
//   j2: k1 2>1         2 1 3 4     order 2 1 3 4
//   j3: k1 3>2         3 1 2 4     order 3 1 2 4
//       k2 2>1         3 2 1 4     order 3 2 1 4
//   j4: k1 4>3         4 2 1 3     order 4 2 1 3
//       k2 3>2         4 3 1 2     order 4 3 1 2
//       k3 2>1         4 3 2 1     order 4 3 2 1
// Keys 4 4 1 1:
//   j1: k3 4>1         1 4 4 1     order 3 2 1 4
//   j2: k1 4>1         4 1 4 1     order 2 3 1 4
//   j3: k2 4>1         4 4 1 1     order 2 1 3 4
//   j4: none
INSTANTIATE_TEST_SUITE_P(
    Cases, OrderPlayersTest,
    ::testing::Values(OrderCase{{10, 10, 5}, {2, 1, 3}}, OrderCase{{0, 0, 7}, {3, 2, 1}},
                      OrderCase{{1, 0, 1, 1, 0}, {1, 3, 4, 2, 5}}, OrderCase{{3, 1, 2}, {1, 3, 2}},
                      OrderCase{{4, 4, 4, 4}, {1, 2, 3, 4}}, OrderCase{{8}, {1}}, OrderCase{{}, {}},
                      OrderCase{{1000, 1010}, {2, 1}}, OrderCase{{2010.5f, 2010, 2011}, {3, 1, 2}},
                      OrderCase{{2, 2, 2, 1, 3}, {5, 3, 1, 2, 4}},
                      OrderCase{{5, 1, 5, 1, 5}, {1, 3, 5, 4, 2}},
                      OrderCase{{1, 2, 3, 4}, {4, 3, 2, 1}},
                      OrderCase{{4, 4, 1, 1}, {2, 1, 3, 4}}));

// A small fixed-seed generator, so that every run checks the same lists.
class Draws {
 public:
  uint32_t Below(uint32_t bound) {
    state_ = state_ * 1664525u + 1013904223u;
    return (state_ >> 8) % bound;
  }

 private:
  uint32_t state_ = 20261223;
};

// The lists after OrderPlayers, starting from `keys` in roster order.
PlayerTableOrder Ordered(const std::vector<float>& keys) {
  PlayerTableOrder lists;
  lists.RankKey = keys;
  lists.RankOrder.resize(keys.size());
  std::iota(lists.RankOrder.begin(), lists.RankOrder.end(), size_t{1});
  OrderPlayers(lists);
  return lists;
}

// What holds for any list: every roster position once, each key with its
// player, the keys descending.
void ExpectAnOrdering(const std::vector<float>& keys, const PlayerTableOrder& lists) {
  const size_t n = keys.size();
  ASSERT_EQ(lists.RankOrder.size(), n);
  ASSERT_EQ(lists.RankKey.size(), n);
  std::vector<size_t> positions = lists.RankOrder;
  std::sort(positions.begin(), positions.end());
  for (size_t r = 0; r < n; ++r) ASSERT_EQ(positions[r], r + 1) << "not a permutation";
  for (size_t r = 0; r < n; ++r) {
    ASSERT_EQ(lists.RankKey[r], keys[lists.RankOrder[r] - 1]) << "row " << r + 1;
    if (r > 0) {
      ASSERT_GE(lists.RankKey[r - 1], lists.RankKey[r]) << "row " << r + 1;
    }
  }
}

TEST(OrderPlayersPropertyTest, TiedKeyListsComeOutAsADescendingPermutation) {
  Draws draws;
  // Few distinct values, so that most lists hold ties, some of them many.
  const float values[] = {0, 1, 2, 2.5f, 10, 1000, 1000.5f, 2010.5f};
  for (int round = 0; round < 2000; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const size_t n = draws.Below(41);
    const uint32_t distinct = 1 + draws.Below(8);
    std::vector<float> keys(n);
    for (float& key : keys) key = values[draws.Below(distinct)];
    ASSERT_NO_FATAL_FAILURE(ExpectAnOrdering(keys, Ordered(keys)));
  }
}

TEST(OrderPlayersPropertyTest, DistinctKeysComeOutInExactlyDescendingOrder) {
  Draws draws;
  for (int round = 0; round < 500; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    // The keys 0.5, 1.5, ... n - 0.5 in a shuffled roster: player p holds
    // key keys[p - 1], and the row of rank r is the player of the r-th
    // largest key.
    const size_t n = draws.Below(41);
    std::vector<float> keys(n);
    for (size_t i = 0; i < n; ++i) keys[i] = static_cast<float>(i) + 0.5f;
    for (size_t i = n; i > 1; --i)
      std::swap(keys[i - 1], keys[draws.Below(static_cast<uint32_t>(i))]);
    std::vector<size_t> expected(n);
    for (size_t p = 1; p <= n; ++p) {
      expected[n - static_cast<size_t>(keys[p - 1] - 0.5f) - 1] = p;
    }
    const PlayerTableOrder lists = Ordered(keys);
    ASSERT_NO_FATAL_FAILURE(ExpectAnOrdering(keys, lists));
    ASSERT_EQ(lists.RankOrder, expected);
  }
}

// The exchange procedure, every comparison made: what OrderPlayers must
// give, however few of them it makes.
PlayerTableOrder ExchangedEverywhere(const std::vector<float>& keys) {
  PlayerTableOrder lists;
  lists.RankKey = keys;
  lists.RankOrder.resize(keys.size());
  std::iota(lists.RankOrder.begin(), lists.RankOrder.end(), size_t{1});
  for (size_t j = 0; j < keys.size(); ++j) {
    for (size_t k = 0; k < keys.size(); ++k) {
      if (lists.RankKey[j] > lists.RankKey[k]) {
        std::swap(lists.RankKey[j], lists.RankKey[k]);
        std::swap(lists.RankOrder[j], lists.RankOrder[k]);
      }
    }
  }
  return lists;
}

TEST(OrderPlayersPropertyTest, TiesComeOutAsEveryComparisonWouldLeaveThem) {
  Draws draws;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Ties of every size; zeros of either sign, which compare equal; and a
  // key that compares with nothing.
  const float values[] = {0, -0.0f, 1, 2.5f, 1000, 2010.5f, -3, nan};
  for (int round = 0; round < 3000; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const size_t n = draws.Below(60);
    const uint32_t distinct = 1 + draws.Below(round % 3 == 0 ? 8 : 7);
    std::vector<float> keys(n);
    for (float& key : keys) key = values[draws.Below(distinct)];
    const PlayerTableOrder expected = ExchangedEverywhere(keys);
    const PlayerTableOrder lists = Ordered(keys);
    ASSERT_EQ(lists.RankOrder, expected.RankOrder);
    for (size_t r = 0; r < n; ++r) {
      ASSERT_EQ(std::bit_cast<uint32_t>(lists.RankKey[r]),
                std::bit_cast<uint32_t>(expected.RankKey[r]))
          << "row " << r + 1;
    }
  }
}

}  // namespace
}  // namespace ofstats
