#include "standings/team_win.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "standings/game_standings.h"

namespace ofstats {
namespace {

GameSlots NamedSlots(const std::vector<std::string>& names) {
  GameSlots slots;
  for (int s = 1; s <= kSlotCount; ++s) slots[s].PlayerName = names[static_cast<size_t>(s - 1)];
  return slots;
}

TEST(TeamLinesTest, TeamLineNamesBothMembersOfTheSlotsTeam) {
  GameSlots slots = NamedSlots({"Al Bo", "Cy Di", "Ed Fa Gu", "Hal", "NONE", "Id Jo"});
  EXPECT_EQ(TeamLine(1, slots), "Team 1: AB CD");
  EXPECT_EQ(TeamLine(2, slots), "Team 1: AB CD");
  EXPECT_EQ(TeamLine(3, slots), "Team 2: EFG Ha");
  EXPECT_EQ(TeamLine(4, slots), "Team 2: EFG Ha");
  // An empty slot gives the initials of "NONE".
  EXPECT_EQ(TeamLine(5, slots), "Team 3: NO IJ");
  EXPECT_EQ(TeamLine(6, slots), "Team 3: NO IJ");
}

struct TeamWinCase {
  const char* label;
  std::string gameKind;
  std::string statusText;
  std::string winningPlayer;
  std::string expectedWinningPlayer;
  float expectedPercent;  // both shares; 40 means left as they were
};

TEST(TeamLinesTest, ActsOnlyOnADecidedTeamGame) {
  // Four dead players with two-letter initials make an 18-character list.
  const GameSlots slots = NamedSlots({"Al Bo", "Cy Di", "Ed Fa", "Gi Ho", "Id Jo", "Ka Lu"});
  const std::vector<TeamWinCase> cases = {
      {"four dead, leader in slot 4", "T", "Dead: AB CD IJ KL ", "Gi Ho", "Team 2: EF GH", 99},
      {"four dead, leader in slot 5", "T", "Dead: AB CD EF GH ", "Id Jo", "Team 3: IJ KL", 99},
      {"four dead, leader in slot 2", "T", "Dead: EF GH IJ KL ", "Cy Di", "Team 1: AB CD", 99},
      {"no slot holds the leader's name", "T", "Dead: AB CD IJ KL ", "Somebody", "Somebody", 99},
      {"a hidden label is no name", "T", "Dead: AB CD IJ KL ", "Player 4", "Player 4", 99},
      // "Dead" anywhere in an 18-character text is enough.
      {"18 characters holding Dead", "T", "Losing: Dead Man X", "Gi Ho", "Team 2: EF GH", 99},
      {"lower-case dead", "T", "Losing: dead Man X", "Gi Ho", "Gi Ho", 40},
      {"three-letter initials: 19 characters", "T", "Dead: ABC CD IJ KL ", "Gi Ho", "Gi Ho", 40},
      {"five dead: 21 characters", "T", "Dead: AB CD EF IJ KL ", "Gi Ho", "Gi Ho", 40},
      {"three dead: 15 characters", "T", "Dead: AB CD IJ ", "Gi Ho", "Gi Ho", 40},
      {"normal game with four dead", "N", "Dead: AB CD IJ KL ", "Gi Ho", "Gi Ho", 40},
      {"team game not yet read", "", "Dead: AB CD IJ KL ", "Gi Ho", "Gi Ho", 40},
  };
  for (const TeamWinCase& c : cases) {
    SCOPED_TRACE(c.label);
    GameRow row;
    row.GameKind = c.gameKind;
    row.StatusText = c.statusText;
    row.WinningPlayer = c.winningPlayer;
    row.ArmyPercent = 40;
    row.CountryPercent = 40;
    ApplyTeamWin(row, slots);
    EXPECT_EQ(row.WinningPlayer, c.expectedWinningPlayer);
    EXPECT_EQ(row.ArmyPercent, c.expectedPercent);
    EXPECT_EQ(row.CountryPercent, c.expectedPercent);
    EXPECT_EQ(row.StatusText, c.statusText);
  }
}

TEST(TeamLinesTest, LaterSlotsAreComparedWithTheNewText) {
  // The leader's name stands in slots 2 and 4: the first match makes the team
  // line, which no later slot's name equals.
  GameSlots slots = NamedSlots({"Al Bo", "Gi Ho", "Ed Fa", "Gi Ho", "Id Jo", "Ka Lu"});
  GameRow row;
  row.GameKind = "T";
  row.StatusText = "Dead: AB EF IJ KL ";
  row.WinningPlayer = "Gi Ho";
  ApplyTeamWin(row, slots);
  EXPECT_EQ(row.WinningPlayer, "Team 1: AB GH");
}

struct DecidedCase {
  const char* label;
  std::string stateCode;
  std::string gameKind;
  std::string visibility;
  std::vector<std::pair<std::string, float>> slots;  // name and armies of slots 1 to 6
  std::string statusText;
  std::string winningPlayer;
  float armyPercent;
  float countryPercent;
};

TEST(TeamLinesTest, DecidesTeamGamesThroughTheStandings) {
  const std::vector<DecidedCase> cases = {
      {"slots 1, 2, 5 and 6 dead, leader in slot 4",
       "4",
       "T",
       "K",
       {{"Al Bo", 0}, {"Cy Di", 0}, {"Ed Fa", 10}, {"Gi Ho", 30}, {"Id Jo", 0}, {"Ka Lu", 0}},
       "Dead: AB CD IJ KL ",
       "Team 2: EF GH",
       99,
       99},
      {"hidden team game without Detailed shows the team line",
       "4",
       "T",
       "H",
       {{"Al Bo", 0}, {"Cy Di", 0}, {"Ed Fa", 10}, {"Gi Ho", 30}, {"Id Jo", 0}, {"Ka Lu", 0}},
       "Dead: AB CD IJ KL ",
       "Team 2: EF GH",
       99,
       99},
      {"finished team game",
       "5",
       "T",
       "K",
       {{"Al Bo", 0}, {"Cy Di", 0}, {"Ed Fa", 0}, {"Gi Ho", 0}, {"Id Jo", 20}, {"Ka Lu", 5}},
       "Dead: AB CD EF GH ",
       "Team 3: IJ KL",
       99,
       99},
      {"empty partner slot",
       "4",
       "T",
       "K",
       {{"Al Bo", 0}, {"Cy Di", 0}, {"NONE", 0}, {"Gi Ho", 30}, {"Id Jo", 0}, {"Ka Lu", 0}},
       "Dead: AB CD IJ KL ",
       "Team 2: NO GH",
       99,
       99},
      {"a three-word dead name: nothing changes",
       "4",
       "T",
       "K",
       {{"Al Bo Cy", 0}, {"Cy Di", 0}, {"Ed Fa", 10}, {"Gi Ho", 30}, {"Id Jo", 0}, {"Ka Lu", 0}},
       "Dead: ABC CD IJ KL ",
       "Gi Ho",
       75,
       24},
      {"five dead: nothing changes",
       "4",
       "T",
       "K",
       {{"Al Bo", 0}, {"Cy Di", 0}, {"Ed Fa", 0}, {"Gi Ho", 30}, {"Id Jo", 0}, {"Ka Lu", 0}},
       "Dead: AB CD EF IJ KL ",
       "Gi Ho",
       99,
       24},
      {"hidden team game, not decided, shows the label",
       "4",
       "T",
       "H",
       {{"Al Bo Cy", 0}, {"Cy Di", 0}, {"Ed Fa", 10}, {"Gi Ho", 30}, {"Id Jo", 0}, {"Ka Lu", 0}},
       "Dead: ABC CD IJ KL ",
       "Player 4",
       75,
       24},
      {"normal game with four dead",
       "1",
       "N",
       "K",
       {{"Al Bo", 0}, {"Cy Di", 0}, {"Ed Fa", 10}, {"Gi Ho", 30}, {"Id Jo", 0}, {"Ka Lu", 0}},
       "Dead: AB CD IJ KL ",
       "Gi Ho",
       75,
       24},
  };
  for (const DecidedCase& c : cases) {
    SCOPED_TRACE(c.label);
    GameSlots slots;
    for (int s = 1; s <= kSlotCount; ++s) {
      const auto& [name, armies] = c.slots[static_cast<size_t>(s - 1)];
      slots[s].PlayerName = name;
      slots[s].Armies = armies;
      slots[s].Countries = armies > 0 ? 10 : 0;
    }
    GameRow row;
    row.GameKind = c.gameKind;
    row.Visibility = c.visibility;
    DeriveStandings(c.stateCode, slots, RunOptions{}, row);
    EXPECT_EQ(row.StatusText, c.statusText);
    EXPECT_EQ(row.WinningPlayer, c.winningPlayer);
    EXPECT_EQ(row.ArmyPercent, c.armyPercent);
    EXPECT_EQ(row.CountryPercent, c.countryPercent);
  }
}

}  // namespace
}  // namespace ofstats
