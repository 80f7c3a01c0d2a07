#include "facts/run_facts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numeric>
#include <string>
#include <vector>

#include "facts/run_facts_json.h"
#include "standings/game_standings.h"

namespace ofstats {
namespace {

struct FactsSlotSetup {
  std::string name = "NONE";
  float armies = 0;
  std::string vote = "Y";
};

// A table of one game read with these slots, its standings derived and its
// players in the roster, in roster order.
struct OneGameRun {
  GameTable table;
  std::vector<GameStanding> standings;
  PlayerRoster roster;
  std::vector<size_t> order;

  OneGameRun(const std::string& stateCode, const std::string& kind, const std::string& visibility,
             const std::vector<FactsSlotSetup>& setups, const RunOptions& options) {
    GameStateAndSlots game;
    game.GameNumber = 7;
    game.StateCode = stateCode;
    GameRow& row = table.Rows[7];
    row.GameKind = kind;
    row.Visibility = visibility;
    row.FortsAllowed = "U";
    for (size_t s = 0; s < setups.size(); ++s) {
      GameSlot& slot = game.Slots[s + 1];
      slot.PlayerName = setups[s].name;
      slot.Armies = setups[s].armies;
      slot.Countries = setups[s].armies / 10;
      slot.Vote = setups[s].vote;
    }
    for (size_t s = setups.size() + 1; s <= kSlotCount; ++s) game.Slots[s].PlayerName = "NONE";
    standings.push_back(DeriveStandings(game.StateCode, game.Slots, options, row));
    RecordGame(game, options, roster);
    table.Games.push_back(game);
    order.resize(roster.Count());
    std::iota(order.begin(), order.end(), size_t{1});
  }

  RunFacts Gather() const { return GatherRunFacts(table, standings, roster, order); }
};

std::vector<SlotStatus> Statuses(const GameFacts& game) {
  std::vector<SlotStatus> statuses;
  for (const SlotFacts& slot : game.Slots) statuses.push_back(slot.Status);
  return statuses;
}

std::vector<std::string> Names(const GameFacts& game) {
  std::vector<std::string> names;
  for (const SlotFacts& slot : game.Slots) names.push_back(slot.Name.value_or("-"));
  return names;
}

std::vector<std::string> Initials(const GameFacts& game) {
  std::vector<std::string> initials;
  for (const SlotFacts& slot : game.Slots) initials.push_back(slot.Initials.value_or("-"));
  return initials;
}

const RunOptions kPlain{};
const RunOptions kDetailed{true, false};

TEST(RunFactsTest, AnActiveGamesSlotsHaveTheirStatusAndTheLeaderItsShares) {
  const OneGameRun run(
      "1", "N", "K",
      {{"Anna Bell", 30}, {"Carl Dunn", 10}, {"NONE"}, {"Eve Fox", 20}, {"Gus Hay", 10}}, kPlain);
  const GameFacts game = run.Gather().Games.at(0);
  EXPECT_EQ(game.Number, 7);
  EXPECT_EQ(game.Class, StateClass::Active);
  EXPECT_TRUE(game.UnlimitedForts);
  EXPECT_FALSE(game.Forts.has_value());
  EXPECT_FALSE(game.MinimumPlayers.has_value());
  EXPECT_EQ(Statuses(game), (std::vector<SlotStatus>{SlotStatus::Leading, SlotStatus::Losing,
                                                     SlotStatus::Playing, SlotStatus::Playing}));
  EXPECT_EQ(game.Slots[2].Slot, 4);
  EXPECT_EQ(Names(game),
            (std::vector<std::string>{"Anna Bell", "Carl Dunn", "Eve Fox", "Gus Hay"}));
  EXPECT_FALSE(game.Leader.Team);
  EXPECT_EQ(game.Leader.Slots, std::vector<int>{1});
  ASSERT_TRUE(game.ArmyShare.has_value());
  EXPECT_EQ(*game.ArmyShare, 43);  // 30 of 70
  EXPECT_FALSE(game.Slots[0].Vote.has_value());
}

TEST(RunFactsTest, AGameThatNeedsPlayersHasVotesLimitsAndNoLeader) {
  const OneGameRun run("26", "N", "K", {{"Anna Bell", 0, "Y"}, {"Carl Dunn", 0, "x y"}}, kPlain);
  const GameFacts game = run.Gather().Games.at(0);
  EXPECT_EQ(game.Class, StateClass::NeedsPlayers);
  EXPECT_EQ(game.MinimumPlayers, 2);
  EXPECT_EQ(game.MaximumPlayers, 6);
  EXPECT_EQ(Statuses(game), (std::vector<SlotStatus>{SlotStatus::Joined, SlotStatus::Joined}));
  EXPECT_EQ(game.Slots[1].Vote, "x y");
  EXPECT_TRUE(game.Leader.Slots.empty());
  EXPECT_FALSE(game.ArmyShare.has_value());
  EXPECT_FALSE(game.CountryShare.has_value());
}

TEST(RunFactsTest, AHiddenGameShowsOnlyWhatTheReportShowsUnlessDetailed) {
  const std::vector<FactsSlotSetup> slots = {{"Anna Bell", 30}, {"Carl Dunn", 0}, {"Eve Fox", 20}};
  const OneGameRun plain("1", "N", "H", slots, kPlain);
  const RunFacts hidden = plain.Gather();
  EXPECT_EQ(Names(hidden.Games.at(0)), (std::vector<std::string>{"-", "-", "-"}));
  // The report's Dead list shows the dead player's initials.
  EXPECT_EQ(Initials(hidden.Games.at(0)), (std::vector<std::string>{"-", "CD", "-"}));
  // A Dead list stands where a Losing text would: nobody is losing.
  EXPECT_EQ(Statuses(hidden.Games.at(0)),
            (std::vector<SlotStatus>{SlotStatus::Leading, SlotStatus::Dead, SlotStatus::Playing}));
  EXPECT_FALSE(hidden.Games.at(0).LosingSlot.has_value());
  // The players' own lists leave the hidden game out.
  for (const PlayerFacts& player : hidden.Players) EXPECT_TRUE(player.Games.empty());

  const OneGameRun detailed("1", "N", "H", slots, kDetailed);
  const RunFacts shown = detailed.Gather();
  EXPECT_EQ(Names(shown.Games.at(0)),
            (std::vector<std::string>{"Anna Bell", "Carl Dunn", "Eve Fox"}));
  ASSERT_EQ(shown.Players.at(1).Games.size(), 1U);
  EXPECT_EQ(shown.Players.at(1).Games[0].Number, 7);
  EXPECT_EQ(shown.Players.at(1).Games[0].Outcome, GameOutcome::Eliminated);
}

TEST(RunFactsTest, AHiddenPlayerOfNegativeArmiesIsDeadButNotListed) {
  // The report's Dead list holds only players of exactly no armies.
  const OneGameRun run("1", "N", "H",
                       {{"Anna Bell", 30}, {"Carl Dunn", -5}, {"Eve Fox", 0}, {"Gus Hay", 30}},
                       kPlain);
  const GameFacts game = run.Gather().Games.at(0);
  EXPECT_EQ(Initials(game), (std::vector<std::string>{"-", "-", "EF", "-"}));
  EXPECT_EQ(game.Slots[1].Status, SlotStatus::Dead);
}

TEST(RunFactsTest, AHiddenLeaderHoldingTheWorldIsNamed) {
  const OneGameRun run("1", "N", "H", {{"Anna Bell", 30}, {"Carl Dunn", 0}}, kPlain);
  const GameFacts game = run.Gather().Games.at(0);
  EXPECT_EQ(Names(game), (std::vector<std::string>{"Anna Bell", "-"}));
  EXPECT_EQ(game.ArmyShare, 99);
}

TEST(RunFactsTest, ATeamThatWonLeadsAsATeam) {
  // Four dead players with two-letter initials decide a team game.
  const OneGameRun run("5", "T", "K",
                       {{"Ab", 0}, {"Cd", 0}, {"Ef", 30}, {"Gh", 5}, {"Ij", 0}, {"Kl", 0}}, kPlain);
  const GameFacts game = run.Gather().Games.at(0);
  EXPECT_EQ(game.Class, StateClass::Finished);
  EXPECT_TRUE(game.Leader.Team);
  EXPECT_EQ(game.Leader.Slots, (std::vector<int>{3, 4}));
  EXPECT_EQ(Statuses(game),
            (std::vector<SlotStatus>{SlotStatus::Dead, SlotStatus::Dead, SlotStatus::Won,
                                     SlotStatus::Won, SlotStatus::Dead, SlotStatus::Dead}));
  EXPECT_EQ(game.ArmyShare, 99);

  // Still active: both members lead, and nobody outside them is losing.
  const OneGameRun active(
      "4", "T", "K", {{"Ab", 0}, {"Cd", 0}, {"Ef", 30}, {"Gh", 5}, {"Ij", 0}, {"Kl", 0}}, kPlain);
  EXPECT_EQ(Statuses(active.Gather().Games.at(0)),
            (std::vector<SlotStatus>{SlotStatus::Dead, SlotStatus::Dead, SlotStatus::Leading,
                                     SlotStatus::Leading, SlotStatus::Dead, SlotStatus::Dead}));
}

TEST(RunFactsTest, InATieOfTheFewestArmiesTheLeaderIsAlsoLosingAsTheReportSays) {
  const OneGameRun run("1", "N", "K", {{"Anna Bell", 10}, {"Carl Dunn", 10}}, kPlain);
  EXPECT_EQ(run.table.Rows[7].StatusText, "Losing: Anna Bell");
  const GameFacts game = run.Gather().Games.at(0);
  EXPECT_EQ(game.Leader.Slots, std::vector<int>{1});
  EXPECT_EQ(game.LosingSlot, 1);
  EXPECT_EQ(Statuses(game), (std::vector<SlotStatus>{SlotStatus::Leading, SlotStatus::Playing}));
  EXPECT_TRUE(game.Slots[0].Losing);
  EXPECT_FALSE(game.Slots[1].Losing);
}

TEST(RunFactsTest, TheCommandSetsAreAbsentWhereTheReportLeavesTheirCellBlank) {
  OneGameRun joining("26", "N", "K", {{"Anna Bell", 0}}, kPlain);
  EXPECT_FALSE(joining.Gather().Games.at(0).CommandSetsIn.has_value());
  // A game that needs players but has nobody in it shows its count.
  OneGameRun empty("26", "N", "K", {}, kPlain);
  EXPECT_EQ(empty.Gather().Games.at(0).CommandSetsIn, 0);
}

TEST(RunFactsTest, ATeamLineNamesTheTeamOfTheFirstSlotHoldingTheLeadersName) {
  // The leader's name stands in slots 4 and 5: the team line is team 2's.
  const OneGameRun run("5", "T", "K",
                       {{"Ab", 0}, {"Cd", 0}, {"Ef", 0}, {"Gh", 30}, {"Gh", 5}, {"Kl", 0}}, kPlain);
  EXPECT_EQ(run.table.Rows[7].WinningPlayer.substr(0, 8), "Team 2: ");
  const GameFacts game = run.Gather().Games.at(0);
  EXPECT_TRUE(game.Leader.Team);
  EXPECT_EQ(game.Leader.Slots, (std::vector<int>{3, 4}));
}

TEST(RunFactsTest, NamesAreShownAsTheReportShowsThem) {
  const OneGameRun run("1", "N", "K", {{std::string("A\x1b[2J\x81", 6) + std::string(1, '\0'), 5}},
                       kPlain);
  const RunFacts facts = run.Gather();
  EXPECT_EQ(facts.Players.at(0).Name, "A?[2J\xc3\xbc?");
  EXPECT_EQ(facts.Players.at(0).Place, 1U);
  EXPECT_EQ(facts.Games.at(0).Slots.at(0).Name, "A?[2J\xc3\xbc?");
}

// The object of a game's or a player's members, written compact.
template <typename Facts>
std::string CompactObject(const Facts& facts) {
  std::string text;
  JsonWriter out(text, -1);
  out.BeginObject();
  WriteJsonMembers(out, facts);
  out.EndObject();
  return text;
}

TEST(RunFactsJsonTest, NumbersAreIntegersWhenWholeAndNullWhenNotFinite) {
  struct Case {
    float value;
    const char* json;
  };
  const std::vector<Case> cases = {
      {173, "173"},
      {-4, "-4"},
      {-0.0F, "0"},
      {0.5F, "0.5"},
      {0.1F, "0.1"},
      {16777216, "16777216"},
      {1e20F, "1.0000000200408773e+20"},  // the value exactly, past 2^53
      {std::numeric_limits<float>::infinity(), "null"},
      {std::nanf(""), "null"},
  };
  for (const Case& each : cases) EXPECT_EQ(JsonNumber(each.value).dump(), each.json) << each.json;
}

TEST(RunFactsJsonTest, AGameIsWrittenWithItsMembersInOrder) {
  const OneGameRun run("1", "N", "K", {{"Anna Bell", 30}, {"Carl Dunn", 10}}, kPlain);
  EXPECT_EQ(
      CompactObject(run.Gather().Games.at(0)),
      R"({"number":7,"kind":"normal","visibility":"known","forts":null,"unlimitedForts":true,)"
      R"("minimumPlayers":null,"maximumPlayers":null,"playersJoined":0,"commandSetsIn":0,)"
      R"("class":"active","slots":[{"slot":1,"name":"Anna Bell","initials":"AB","vote":null,)"
      R"("lastTurnDays":0,"armies":30,"countries":3,"commendations":0,"status":"leading",)"
      R"("losing":false},{"slot":2,"name":"Carl Dunn","initials":"CD","vote":null,)"
      R"("lastTurnDays":0,"armies":10,"countries":1,"commendations":0,"status":"losing",)"
      R"("losing":true}],"leader":{"team":false,"slots":[1]},"losingSlot":2,"armyShare":75,)"
      R"("countryShare":7})");
}

TEST(RunFactsJsonTest, APlayerIsWrittenWithCountsRankAndGames) {
  const OneGameRun run("2", "N", "K", {{"Anna Bell", 30}}, kPlain);
  EXPECT_EQ(CompactObject(run.Gather().Players.at(0)),
            R"({"place":1,"name":"Anna Bell","initials":"AB","lastTurnDays":0,"averageArmies":0,)"
            R"("averageCountries":0,"averageCommendations":0,)"
            R"("counts":{"needs":0,"active":0,"won":1,"eliminated":0},"rank":0,)"
            R"("games":[{"number":7,"class":"finished","outcome":"won"}]})");
}

}  // namespace
}  // namespace ofstats
