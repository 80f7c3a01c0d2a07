/*
 * Checks how a game's slots are turned into a status text, a leading player and that player's
 * share of armies and countries, and how the same slots are entered in the player roster. Each
 * case builds slots and a row, calls DeriveStandings and compares the four row fields it leaves.
 * The row is input as well as output: Visibility and the votes in WinningPlayer are set before the
 * call, which may then replace WinningPlayer. RecordGame takes the state code and the slots, not
 * the row.
 */
#include "standings/game_standings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "standings/player_roster.h"

namespace ofstats {
namespace {

// A default value is an empty slot, because the name NONE marks one.
struct StandingsSlotSetup {
  std::string name = "NONE";
  float armies = 0;
  float countries = 0;
};

// The cases below are plain lists of values, so the order of these fields must match them.
struct StandingsCase {
  const char* label;
  // In the cases, 0, 3 and 26 are games that need players, 1 and 4 active games, 2 and 5 finished
  // games, and 100 is in no class.
  std::string stateCode;
  std::string visibility;
  bool detailed;
  std::vector<StandingsSlotSetup> slots;  // slots 1 to n; the rest are empty
  std::string votes;                      // WinningPlayer as the reader left it
  std::string statusText;
  std::string winningPlayer;
  // A whole number, held at 99 so that it fits in two digits: 199 of 200 armies are 99.5 percent,
  // which would round to 100. 197 of 200 are 98.5 percent and round up to 99.
  float armyPercent;
  // Measured against all 42 countries, not just the owned ones: a leader with 3 countries has 7
  // percent even where the slots own 4 in all.
  float countryPercent;
};

// Takes the setup at s - 1 for slot s and an empty slot where the list has ended. Setups after the
// sixth are ignored.
GameSlots MakeSlots(const std::vector<StandingsSlotSetup>& setups) {
  GameSlots slots;
  for (int s = 1; s <= kSlotCount; ++s) {
    StandingsSlotSetup setup = static_cast<size_t>(s) <= setups.size()
                                   ? setups[static_cast<size_t>(s - 1)]
                                   : StandingsSlotSetup{};
    slots[s].PlayerName = setup.name;
    slots[s].Armies = setup.armies;
    slots[s].Countries = setup.countries;
  }
  return slots;
}

// Holds a place in a list of slots, so that the players after it keep their slot numbers.
const StandingsSlotSetup kEmpty{};

// Equal armies go to the lower slot, for the leader as well as the loser. A hidden game without
// Detailed shows "Player 2" or "P2" in place of names, with two exceptions: a leader whose rounded
// share is 99 appears by name, and the dead list uses initials except in games that need players.
TEST(GameStandingsTest, DerivesTheStatusTheLeaderAndTheShares) {
  // Long texts are cut. "Losing: " takes 8 of 27 characters, which leaves 19 for the name, while a
  // dead list ends at 21. "Dead: " and five pairs of initials, each with its blank, fill that
  // exactly: 6 + 5 * 3 = 21.
  const std::vector<StandingsCase> cases = {
      // Games that need players: a Joined list, no leader, votes kept.
      {"joined list of a known game",
       "0",
       "K",
       false,
       {{"Anna Bell", 10, 5}, {"Carl Dunn", 20, 6}, kEmpty, {"Eve Fox", 5, 1}},
       "Votes: Y N Y ",
       "Joined: AB CD EF ",
       "Votes: Y N Y ",
       0,
       0},
      {"hidden game without Detailed: labels, votes lost",
       "26",
       "H",
       false,
       {{"Anna Bell", 10, 5}, {"Carl Dunn", 20, 6}, kEmpty, {"Eve Fox", 5, 1}},
       "Votes: Y N Y ",
       "Joined: P1 P2 P4 ",
       "",
       0,
       0},
      {"hidden game with Detailed",
       "3",
       "H",
       true,
       {{"Anna Bell", 10, 5}, {"Carl Dunn", 20, 6}, kEmpty, {"Eve Fox", 5, 1}},
       "Votes: Y N Y ",
       "Joined: AB CD EF ",
       "Votes: Y N Y ",
       0,
       0},
      // The dead rule adds a joined player without armies a second time.
      {"joined player without armies",
       "0",
       "K",
       false,
       {{"Anna Bell", 10, 5}, {"Carl Dunn", 0, 0}},
       "Votes: Y Y ",
       "Joined: AB CD CD ",
       "Votes: Y Y ",
       0,
       0},
      {"joined player without armies, hidden",
       "0",
       "H",
       false,
       {{"Anna Bell", 10, 5}, {"Carl Dunn", 0, 0}},
       "Votes: Y Y ",
       "Joined: P1 P2 P2 ",
       "",
       0,
       0},

      // Active games: the leader has the most armies, the loser the fewest.
      {"losing on equal fewest armies names the lower slot",
       "1",
       "K",
       false,
       {{"Anna Bell", 30, 20}, {"Carl Dunn", 10, 10}, {"Eve Fox", 10, 2}, {"Gil Ho", 20, 10}},
       "",
       "Losing: Carl Dunn",
       "Anna Bell",
       43,
       48},
      {"losing moves to strictly fewer armies",
       "4",
       "K",
       false,
       {{"Anna Bell", 30, 20}, {"Carl Dunn", 20, 10}, {"Eve Fox", 10, 12}},
       "",
       "Losing: Eve Fox",
       "Anna Bell",
       50,
       48},
      {"a dead slot replaces the Losing text, a later one leaves it",
       "1",
       "K",
       false,
       {{"Anna Bell", 20, 30}, {"Carl Dunn", 0, 0}, {"Eve Fox", 10, 12}},
       "",
       "Dead: CD ",
       "Anna Bell",
       67,
       71},
      {"equal highest armies: the lower slot leads",
       "1",
       "K",
       false,
       {{"Anna Bell", 10, 2}, {"Carl Dunn", 30, 20}, {"Eve Fox", 30, 20}},
       "",
       "Losing: Anna Bell",
       "Carl Dunn",
       43,
       48},
      {"a long Losing name is cut to 27",
       "1",
       "K",
       false,
       {{"Bartholomew Maximilian Fitzgerald", 10, 2}, {"Carl Dunn", 20, 40}},
       "",
       "Losing: Bartholomew Maximil",
       "Carl Dunn",
       67,
       95},
      {"five dead two-letter initials fill 21",
       "1",
       "K",
       false,
       {{"Zed Winner", 50, 42},
        {"Al Bo", 0, 0},
        {"Cy Di", 0, 0},
        {"Ed Fa", 0, 0},
        {"Gi Ho", 0, 0},
        {"Id Jo", 0, 0}},
       "",
       "Dead: AB CD EF GH IJ ",
       "Zed Winner",
       99,
       99},
      {"a longer dead list is cut to 21",
       "1",
       "K",
       false,
       {{"Zed Winner", 50, 42},
        {"Al Bo Cy", 0, 0},
        {"De Fa", 0, 0},
        {"Gi Ho", 0, 0},
        {"Id Jo", 0, 0},
        {"Ka Lu", 0, 0}},
       "",
       "Dead: ABC DF GH IJ KL",
       "Zed Winner",
       99,
       99},

      // Hidden active games.
      {"hidden leader below 99 shows its slot",
       "1",
       "H",
       false,
       {{"Anna Bell", 10, 10}, {"Carl Dunn", 30, 30}},
       "",
       "Losing: Player 1",
       "Player 2",
       75,
       71},
      {"hidden leader at 98.5 percent rounds to 99: full name",
       "4",
       "H",
       false,
       {{"Anna Bell", 197, 41}, {"Carl Dunn", 3, 1}},
       "",
       "Losing: Player 2",
       "Anna Bell",
       99,
       98},
      {"hidden leader at 99.5 percent is held at 99: full name",
       "1",
       "H",
       false,
       {{"Anna Bell", 199, 41}, {"Carl Dunn", 1, 1}},
       "",
       "Losing: Player 2",
       "Anna Bell",
       99,
       98},
      {"hidden leader at 98 percent shows its slot",
       "1",
       "H",
       false,
       {{"Anna Bell", 98, 41}, {"Carl Dunn", 2, 1}},
       "",
       "Losing: Player 2",
       "Player 1",
       98,
       98},
      {"hidden game with Detailed shows names",
       "1",
       "H",
       true,
       {{"Anna Bell", 10, 10}, {"Carl Dunn", 30, 30}},
       "",
       "Losing: Anna Bell",
       "Carl Dunn",
       75,
       71},
      {"hidden dead list uses initials outside games that need players",
       "2",
       "H",
       false,
       {{"Anna Bell", 10, 10}, {"Carl Dunn", 0, 0}, {"Eve Fox", 10, 5}},
       "",
       "Dead: CD ",
       "Player 1",
       50,
       24},

      // Finished games never show a Losing text.
      {"finished game without dead",
       "2",
       "K",
       false,
       {{"Anna Bell", 20, 20}, {"Carl Dunn", 10, 10}},
       "",
       "",
       "Anna Bell",
       67,
       48},
      {"finished team game with a dead slot",
       "5",
       "K",
       false,
       {{"Anna Bell", 0, 0}, {"Carl Dunn", 10, 10}},
       "",
       "Dead: AB ",
       "Carl Dunn",
       99,
       24},

      // A code in no class: a leader, dead slots, no Losing and no Joined.
      {"code in no class",
       "100",
       "K",
       false,
       {{"Anna Bell", 10, 3}, {"Carl Dunn", 0, 0}, {"Eve Fox", 5, 1}},
       "",
       "Dead: CD ",
       "Anna Bell",
       67,
       7},

      // No armies anywhere: no leader and no division by zero.
      {"no armies in any slot",
       "1",
       "K",
       false,
       {{"Anna Bell", 0, 0}, kEmpty, {"Carl Dunn", 0, 0}},
       "",
       "Dead: AB CD ",
       "",
       0,
       0},
      {"six empty slots", "1", "K", false, {}, "", "", "", 0, 0},
      {"hidden game without any player", "1", "H", false, {}, "", "", "", 0, 0},
      // Empty slots count in the world's armies when they own countries.
      {"armies of an empty slot count in the world",
       "1",
       "K",
       false,
       {{"Anna Bell", 10, 10}, {"NONE", 30, 30}},
       "",
       "Losing: Anna Bell",
       "Anna Bell",
       25,
       24},
  };
  for (const StandingsCase& c : cases) {
    SCOPED_TRACE(c.label);
    GameSlots slots = MakeSlots(c.slots);
    GameRow row;
    // The kind stays N even for the team codes 3, 4 and 5, so the expected results have to follow
    // from the state code.
    row.GameKind = "N";
    row.Visibility = c.visibility;
    row.WinningPlayer = c.votes;
    RunOptions options;
    options.Detailed = c.detailed;
    DeriveStandings(c.stateCode, slots, options, row);
    EXPECT_EQ(row.StatusText, c.statusText);
    EXPECT_EQ(row.WinningPlayer, c.winningPlayer);
    // Without any armies the share would be 0 / 0, which is not a number; those cases expect 0.
    EXPECT_FALSE(std::isnan(row.ArmyPercent));
    EXPECT_EQ(row.ArmyPercent, c.armyPercent);
    EXPECT_EQ(row.CountryPercent, c.countryPercent);
  }
}

// The roster numbers players, not slots: the empty slot 2 takes no number, so slot 3 becomes
// player 2 and slot 4 player 3.
TEST(GameStandingsTest, RecordsEveryOccupiedSlotInSlotOrder) {
  GameSlots slots = MakeSlots({{"Anna Bell", 10, 5}, kEmpty, {"none", 0, 0}, {"", 5, 1}});
  GameRow row;
  row.GameKind = "N";
  row.Visibility = "K";
  DeriveStandings("1", slots, RunOptions{}, row);
  PlayerRoster roster;
  // State 1 is an active game, so the slot without armies counts there as eliminated.
  RecordGame(GameStateAndSlots{4, "1", slots}, RunOptions{}, roster);
  // An assertion, because the lines below look up players 1 to 3.
  ASSERT_EQ(roster.Count(), 3u);
  EXPECT_EQ(roster.Player(1).Name, "Anna Bell");
  EXPECT_EQ(roster.Player(2).Name, "none");
  EXPECT_EQ(roster.Player(3).Name, "");
  EXPECT_EQ(roster.Player(1).ActiveGames, 1);
  EXPECT_EQ(roster.Player(2).EliminatedGames, 1);
  // Only a slot's own letters count: "none" is a player, labelled "no".
  EXPECT_EQ(row.StatusText, "Dead: no ");
}

}  // namespace
}  // namespace ofstats
