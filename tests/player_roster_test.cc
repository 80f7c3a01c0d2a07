#include "standings/player_roster.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "standings/game_standings.h"

namespace ofstats {
namespace {

GameSlot Slot(const std::string& name, float days, float armies, float countries = 0,
              float commendations = 0) {
  GameSlot slot;
  slot.PlayerName = name;
  slot.DaysSinceTurn = days;
  slot.Armies = armies;
  slot.Countries = countries;
  slot.Commendations = commendations;
  return slot;
}

RunOptions WithDetailed(bool detailed) {
  RunOptions options;
  options.Detailed = detailed;
  return options;
}

// One appearance of the player "Ann" in a game.
struct Appearance {
  int game;
  std::string stateCode;
  float days;
  float armies;
  float countries;
  float commendations;
};

void RecordAll(const std::vector<Appearance>& appearances, const RunOptions& options,
               PlayerRoster& roster) {
  for (const Appearance& a : appearances) {
    RecordAppearance(a.game, a.stateCode,
                     Slot("Ann", a.days, a.armies, a.countries, a.commendations), options, roster);
  }
}

// Every kind of appearance once or twice, in game order.
const std::vector<Appearance> kMixedAppearances = {
    {1, "0", 9, 5, 2, 1},      // needs players: counted, no totals
    {2, "1", 8, 10, 3, 2},     // active with armies: totals
    {3, "4", 7, 0, 0, 4},      // active without armies: eliminated
    {4, "2", 6, 7, 4, 8},      // finished with armies: won, no totals
    {5, "5", 5, 0, 0, 16},     // finished without armies: eliminated
    {6, "36", 4, 1, 1, 32},    // needs players (two characters)
    {7, "100", 3, 9, 9, 64},   // no class: nothing
    {8, "4", 2, 2.5, 1, 0.5},  // active team game with armies: totals
};

TEST(PlayerRosterTest, CountsEachKindOfAppearance) {
  for (bool detailed : {false, true}) {
    SCOPED_TRACE(detailed ? "with Detailed" : "without Detailed");
    PlayerRoster roster;
    RecordAll(kMixedAppearances, WithDetailed(detailed), roster);
    ASSERT_EQ(roster.Count(), 1u);
    const PlayerRecord& ann = roster.Player(1);
    EXPECT_EQ(ann.Name, "Ann");
    EXPECT_EQ(ann.NeedsGames, 2);
    EXPECT_EQ(ann.ActiveGames, 2);
    EXPECT_EQ(ann.AveragedGames, 2);
    EXPECT_EQ(ann.WonGames, 1);
    EXPECT_EQ(ann.EliminatedGames, 2);
    EXPECT_EQ(ann.ArmiesTotal, 12.5f);
    EXPECT_EQ(ann.CountriesTotal, 4);
    EXPECT_EQ(ann.CommendationsTotal, 2.5f);
    // First appearance 9, lowered by the active appearances 8, 7 and 2.
    EXPECT_EQ(ann.DaysSinceTurn, 2);
    // Seven entries: six whole ones and the game number of the seventh.
    EXPECT_EQ(ann.GamesText, detailed ? "01(N) 02(A) 03(E) 04(W) 05(E) 06(N) 08" : "");
    EXPECT_EQ(ann.Rank, 0);
    EXPECT_EQ(ann.AverageArmies, 0);
  }
}

struct GamesTextCase {
  const char* label;
  std::vector<Appearance> appearances;
  std::string gamesText;
  int activeGames;
  float armiesTotal;
};

TEST(PlayerRosterTest, DetailedListsEachGameUntilTheSeventhGameNumber) {
  std::vector<Appearance> tenGames;
  for (int g = 41; g <= 50; ++g) tenGames.push_back({g, "1", 1, 1, 1, 0});
  const std::vector<GamesTextCase> cases = {
      // Every whole entry ends with a blank, the last one too.
      {"two games", {{3, "1", 4, 10, 5, 1}, {7, "2", 2, 8, 6, 0}}, "03(A) 07(W) ", 1, 10},
      // The counts go on after the list is full.
      {"ten games", tenGames, "41(A) 42(A) 43(A) 44(A) 45(A) 46(A) 47", 10, 10},
  };
  for (const GamesTextCase& c : cases) {
    SCOPED_TRACE(c.label);
    PlayerRoster roster;
    RecordAll(c.appearances, WithDetailed(true), roster);
    const PlayerRecord& ann = roster.Player(1);
    EXPECT_EQ(ann.GamesText, c.gamesText);
    EXPECT_EQ(ann.ActiveGames, c.activeGames);
    EXPECT_EQ(ann.ArmiesTotal, c.armiesTotal);
  }
}

struct DaysCase {
  const char* label;
  std::vector<Appearance> appearances;
  float days;
};

TEST(PlayerRosterTest, ActiveAppearancesLowerTheDaysSinceTheLastTurn) {
  const std::vector<DaysCase> cases = {
      {"finished 300, then active 2", {{1, "2", 300, 5, 1, 0}, {2, "1", 2, 5, 1, 0}}, 2},
      {"active 5, then needs players 1", {{1, "1", 5, 5, 1, 0}, {2, "0", 1, 5, 1, 0}}, 5},
      {"active 5, then finished 1", {{1, "4", 5, 5, 1, 0}, {2, "5", 1, 5, 1, 0}}, 5},
      {"active 5, then no class 1", {{1, "1", 5, 5, 1, 0}, {2, "9", 1, 5, 1, 0}}, 5},
      {"needs 9, then eliminated in an active game 4",
       {{1, "0", 9, 5, 1, 0}, {2, "1", 4, 0, 0, 0}},
       4},
      {"active 3, then active 7", {{1, "1", 3, 5, 1, 0}, {2, "1", 7, 5, 1, 0}}, 3},
      {"needs 1 first, then active 5", {{1, "0", 1, 5, 1, 0}, {2, "1", 5, 5, 1, 0}}, 1},
      {"no class first: its value is kept", {{1, "100", 10, 5, 1, 0}}, 10},
      {"no class 10, then no class 2", {{1, "100", 10, 5, 1, 0}, {2, "100", 2, 5, 1, 0}}, 10},
      {"active, a turn in the future", {{1, "2", 30, 5, 1, 0}, {2, "4", -1, 5, 1, 0}}, -1},
  };
  for (const DaysCase& c : cases) {
    SCOPED_TRACE(c.label);
    PlayerRoster roster;
    RecordAll(c.appearances, RunOptions{}, roster);
    ASSERT_EQ(roster.Count(), 1u);
    EXPECT_EQ(roster.Player(1).DaysSinceTurn, c.days);
  }
}

TEST(PlayerRosterTest, ACodeInNoClassAddsTheNameButNoCount) {
  PlayerRoster roster;
  RecordAppearance(5, "-874", Slot("Ann", 12, 40, 10, 3), WithDetailed(true), roster);
  RecordAppearance(6, "", Slot("Bob", 13, 0), WithDetailed(true), roster);
  ASSERT_EQ(roster.Count(), 2u);
  for (size_t p = 1; p <= 2; ++p) {
    const PlayerRecord& player = roster.Player(p);
    EXPECT_EQ(player.NeedsGames + player.ActiveGames + player.AveragedGames + player.WonGames +
                  player.EliminatedGames,
              0);
    EXPECT_EQ(player.ArmiesTotal + player.CountriesTotal + player.CommendationsTotal, 0);
    EXPECT_EQ(player.GamesText, "");
  }
  EXPECT_EQ(roster.Player(1).Name, "Ann");
  EXPECT_EQ(roster.Player(1).DaysSinceTurn, 12);
  EXPECT_EQ(roster.Player(2).DaysSinceTurn, 13);
}

TEST(PlayerRosterTest, TotalsAreRoundedToSinglePrecisionAtEveryStep) {
  PlayerRoster roster;
  // 16777216 + 1 is not a single-precision number: each addition is lost.
  RecordAll({{1, "1", 0, 16777216, 1, 0}, {2, "1", 0, 1, 1, 0}, {3, "1", 0, 1, 1, 0}}, RunOptions{},
            roster);
  EXPECT_EQ(roster.Player(1).ArmiesTotal, 16777216.0f);
  EXPECT_EQ(roster.Player(1).CountriesTotal, 3);
}

TEST(PlayerRosterTest, NamesMatchOnlyAsWholeTexts) {
  PlayerRoster roster;
  for (const char* name : {"Ann", "ann", "Ann ", " Ann", "ANN", "Ann"}) {
    RecordAppearance(1, "1", Slot(name, 1, 5), RunOptions{}, roster);
  }
  ASSERT_EQ(roster.Count(), 5u);
  EXPECT_EQ(roster.Player(1).Name, "Ann");
  EXPECT_EQ(roster.Player(2).Name, "ann");
  EXPECT_EQ(roster.Player(3).Name, "Ann ");
  EXPECT_EQ(roster.Player(4).Name, " Ann");
  EXPECT_EQ(roster.Player(5).Name, "ANN");
  EXPECT_EQ(roster.Player(1).ActiveGames, 2);
  EXPECT_EQ(roster.Player(2).ActiveGames, 1);
  EXPECT_EQ(roster.Player(3).ActiveGames, 1);
}

// Runs the standings of one game whose slots 1 to 6 hold these names and
// armies (armies also give the countries).
void DeriveGame(int game, const std::string& stateCode,
                const std::vector<std::pair<std::string, float>>& slotsSpec,
                const RunOptions& options, PlayerRoster& roster) {
  GameSlots slots;
  for (int s = 1; s <= kSlotCount; ++s) {
    slots[s].PlayerName = slotsSpec[static_cast<size_t>(s - 1)].first;
    slots[s].Armies = slotsSpec[static_cast<size_t>(s - 1)].second;
    slots[s].Countries = slots[s].Armies / 10;
    slots[s].DaysSinceTurn = static_cast<float>(game * 10 + s);
  }
  GameRow row;
  row.GameKind = "N";
  row.Visibility = "K";
  DeriveStandings(stateCode, slots, options, row);
  RecordGame(GameStateAndSlots{game, stateCode, slots}, options, roster);
}

TEST(PlayerRosterTest, KeepsTheOrderOfFirstAppearance) {
  PlayerRoster roster;
  RunOptions detailed = WithDetailed(true);
  DeriveGame(2, "1", {{"Ann", 10}, {"NONE", 0}, {"NONE", 0}, {"NONE", 0}, {"Eve", 20}, {"NONE", 0}},
             detailed, roster);
  DeriveGame(3, "2", {{"Zed", 30}, {"Eve", 0}, {"NONE", 0}, {"Bob", 40}, {"NONE", 0}, {"Ann", 10}},
             detailed, roster);
  ASSERT_EQ(roster.Count(), 4u);
  EXPECT_EQ(roster.Player(1).Name, "Ann");
  EXPECT_EQ(roster.Player(2).Name, "Eve");
  EXPECT_EQ(roster.Player(3).Name, "Zed");
  EXPECT_EQ(roster.Player(4).Name, "Bob");
  // Each player's age is that of its first slot.
  EXPECT_EQ(roster.Player(1).DaysSinceTurn, 21);
  EXPECT_EQ(roster.Player(2).DaysSinceTurn, 25);
  EXPECT_EQ(roster.Player(3).DaysSinceTurn, 31);
  EXPECT_EQ(roster.Player(4).DaysSinceTurn, 34);
  EXPECT_EQ(roster.Player(1).GamesText, "02(A) 03(W) ");
  EXPECT_EQ(roster.Player(2).GamesText, "02(A) 03(E) ");
  EXPECT_EQ(roster.Player(3).GamesText, "03(W) ");
}

TEST(PlayerRosterTest, ANameInTwoSlotsOfOneGameAppearsTwice) {
  PlayerRoster roster;
  DeriveGame(4, "1", {{"Ann", 10}, {"Bob", 30}, {"Ann", 20}, {"NONE", 0}, {"NONE", 0}, {"NONE", 0}},
             WithDetailed(true), roster);
  ASSERT_EQ(roster.Count(), 2u);
  const PlayerRecord& ann = roster.Player(1);
  EXPECT_EQ(ann.ActiveGames, 2);
  EXPECT_EQ(ann.AveragedGames, 2);
  EXPECT_EQ(ann.ArmiesTotal, 30);
  EXPECT_EQ(ann.CountriesTotal, 3);
  EXPECT_EQ(ann.DaysSinceTurn, 41);
  EXPECT_EQ(ann.GamesText, "04(A) 04(A) ");
}

TEST(PlayerRosterTest, KeepsEveryNameOfFiftyFullGames) {
  PlayerRoster roster;
  auto nameOf = [](int g, int s) {
    return "Player " + std::to_string(g) + "-" + std::to_string(s);
  };
  for (int g = 1; g <= kGameCount; ++g) {
    for (int s = 1; s <= kSlotCount; ++s) {
      RecordAppearance(g, "1",
                       Slot(nameOf(g, s), static_cast<float>(s), static_cast<float>(g * 10 + s), 1,
                            static_cast<float>(g)),
                       WithDetailed(true), roster);
    }
  }
  ASSERT_EQ(roster.Count(), 300u);
  for (size_t p = 1; p <= 300; ++p) {
    int g = static_cast<int>((p - 1) / 6) + 1;
    int s = static_cast<int>((p - 1) % 6) + 1;
    const PlayerRecord& player = roster.Player(p);
    ASSERT_EQ(player.Name, nameOf(g, s)) << "player " << p;
    EXPECT_EQ(player.ArmiesTotal, static_cast<float>(g * 10 + s)) << "player " << p;
    EXPECT_EQ(player.CommendationsTotal, static_cast<float>(g)) << "player " << p;
    EXPECT_EQ(player.DaysSinceTurn, static_cast<float>(s)) << "player " << p;
    EXPECT_EQ(player.ActiveGames, 1) << "player " << p;
    std::string number = (g < 10 ? "0" : "") + std::to_string(g);
    EXPECT_EQ(player.GamesText, number + "(A) ") << "player " << p;
  }
  // A name met again after the 300th is still found, not added.
  RecordAppearance(50, "2", Slot(nameOf(1, 1), 0, 5), RunOptions{}, roster);
  EXPECT_EQ(roster.Count(), 300u);
  EXPECT_EQ(roster.Player(1).WonGames, 1);
}

}  // namespace
}  // namespace ofstats
