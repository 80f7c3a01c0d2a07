#include "history/run_changes.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <string>
#include <vector>

#include "support/changes.h"

namespace ofstats {
namespace {

using testing::Placed;

SlotFacts Slot(int number, const char* name, SlotStatus status = SlotStatus::Playing) {
  SlotFacts slot;
  slot.Slot = number;
  if (name != nullptr) slot.Name = name;
  slot.Initials = name == nullptr ? "Xy" : std::string(name).substr(0, 2);
  slot.Status = status;
  return slot;
}

GameFacts Game(int number, StateClass stateClass, std::vector<SlotFacts> slots,
               GameVisibility visibility = GameVisibility::Known) {
  GameFacts game;
  game.Number = number;
  game.Class = stateClass;
  game.Visibility = visibility;
  game.Slots = std::move(slots);
  return game;
}

PlayerFacts Player(const char* name, size_t place, float rank) {
  PlayerFacts player;
  player.Name = name;
  player.Place = place;
  player.Rank = rank;
  return player;
}

Change Expected(ChangeKind kind, int game, int slot = 0, const char* player = nullptr) {
  Change change;
  change.Kind = kind;
  change.Game = game;
  change.Slot = slot;
  if (player != nullptr) change.Player = player;
  return change;
}

struct GameCase {
  const char* what;
  std::vector<GameFacts> before;
  std::vector<GameFacts> now;
  std::vector<Change> expected;
};

class GameChangesTest : public ::testing::TestWithParam<GameCase> {};

TEST_P(GameChangesTest, TellExactlyWhatHappened) {
  const GameCase& c = GetParam();
  RunFacts before{c.before, {}};
  RunFacts now{c.now, {}};
  EXPECT_EQ(ChangesSince(before, now, {}), c.expected) << c.what;
}

Change FinishedWith(int game, std::vector<std::string> winners, bool team) {
  Change change = Expected(ChangeKind::GameFinished, game);
  change.Winners = std::move(winners);
  change.Team = team;
  return change;
}

GameFacts WithLeader(GameFacts game, std::vector<int> slots, bool team) {
  game.Leader.Slots = std::move(slots);
  game.Leader.Team = team;
  return game;
}

Change Hidden(Change change) {
  change.HiddenGame = true;
  return change;
}

const GameFacts kAnnWon =
    WithLeader(Game(9, StateClass::Finished,
                    {Slot(1, "Ann", SlotStatus::Won), Slot(2, "Bob", SlotStatus::Dead)}),
               {1}, false);
const GameFacts kBobWon =
    WithLeader(Game(9, StateClass::Finished,
                    {Slot(1, "Ann", SlotStatus::Dead), Slot(2, "Bob", SlotStatus::Won)}),
               {2}, false);

INSTANTIATE_TEST_SUITE_P(
    Cases, GameChangesTest,
    ::testing::Values(
        GameCase{"an active game unchanged",
                 {Game(1, StateClass::Active, {Slot(1, "Ann"), Slot(2, "Bob")})},
                 {Game(1, StateClass::Active, {Slot(1, "Ann"), Slot(2, "Bob")})},
                 {}},
        GameCase{"a game that needs players unchanged",
                 {Game(1, StateClass::NeedsPlayers, {Slot(1, "Ann", SlotStatus::Joined)})},
                 {Game(1, StateClass::NeedsPlayers, {Slot(1, "Ann", SlotStatus::Joined)})},
                 {}},
        GameCase{"a finished game unchanged", {kAnnWon}, {kAnnWon}, {}},
        GameCase{"a game in no class unchanged",
                 {Game(1, StateClass::None, {Slot(1, "Ann")})},
                 {Game(1, StateClass::None, {Slot(1, "Ann")})},
                 {}},
        GameCase{"a new file of a game that needs players",
                 {},
                 {Game(1, StateClass::NeedsPlayers, {Slot(1, "Ann", SlotStatus::Joined)})},
                 {Expected(ChangeKind::GameOpened, 1)}},
        GameCase{"a new file of a game already started",
                 {},
                 {Game(1, StateClass::Active, {Slot(1, "Ann"), Slot(2, "Bob", SlotStatus::Dead)})},
                 {Expected(ChangeKind::GameOpened, 1), Expected(ChangeKind::GameStarted, 1)}},
        GameCase{"a new file of a game already finished",
                 {},
                 {kAnnWon},
                 {Expected(ChangeKind::GameOpened, 9), FinishedWith(9, {"Ann"}, false)}},
        GameCase{"a file gone",
                 {Game(2, StateClass::Active, {Slot(1, "Ann")})},
                 {},
                 {Expected(ChangeKind::GameGone, 2)}},
        GameCase{"a player joined a game that needs players",
                 {Game(3, StateClass::NeedsPlayers, {Slot(1, "Ann")})},
                 {Game(3, StateClass::NeedsPlayers, {Slot(1, "Ann"), Slot(4, "Cy")})},
                 {Expected(ChangeKind::PlayerJoined, 3, 4, "Cy")}},
        GameCase{"another player in a slot of a game that needs players",
                 {Game(3, StateClass::NeedsPlayers, {Slot(1, "Ann")})},
                 {Game(3, StateClass::NeedsPlayers, {Slot(1, "Dee")})},
                 {Expected(ChangeKind::PlayerJoined, 3, 1, "Dee")}},
        GameCase{"a hidden game tells a join as the report shows the player",
                 {Game(4, StateClass::NeedsPlayers, {Slot(1, nullptr)}, GameVisibility::Hidden)},
                 {Game(4, StateClass::NeedsPlayers, {Slot(1, nullptr), Slot(2, nullptr)},
                       GameVisibility::Hidden)},
                 {Hidden(Expected(ChangeKind::PlayerJoined, 4, 2, "Xy"))}},
        GameCase{"a hidden game seen with DETAILED, then without: no change",
                 {Game(4, StateClass::NeedsPlayers, {Slot(1, "Ann")}, GameVisibility::Hidden)},
                 {Game(4, StateClass::NeedsPlayers, {Slot(1, nullptr)}, GameVisibility::Hidden)},
                 {}},
        GameCase{"the join that filled the game and started it",
                 {Game(5, StateClass::NeedsPlayers, {Slot(1, "Ann"), Slot(2, "Bob")})},
                 {Game(5, StateClass::Active, {Slot(1, "Ann"), Slot(2, "Bob"), Slot(3, "Dee")})},
                 {Expected(ChangeKind::GameStarted, 5),
                  Expected(ChangeKind::PlayerJoined, 5, 3, "Dee")}},
        GameCase{"a game that needs players found finished",
                 {Game(9, StateClass::NeedsPlayers, {Slot(1, "Ann"), Slot(2, "Bob")})},
                 {kAnnWon},
                 {Expected(ChangeKind::GameStarted, 9), FinishedWith(9, {"Ann"}, false),
                  Expected(ChangeKind::PlayerEliminated, 9, 2, "Bob")}},
        GameCase{"a player eliminated, once",
                 {Game(6, StateClass::Active,
                       {Slot(1, "Ann"), Slot(2, "Bob", SlotStatus::Dead), Slot(3, "Cy")})},
                 {Game(6, StateClass::Active,
                       {Slot(1, "Ann", SlotStatus::Dead), Slot(2, "Bob", SlotStatus::Dead),
                        Slot(3, "Cy")})},
                 {Expected(ChangeKind::PlayerEliminated, 6, 1, "Ann")}},
        GameCase{
            "a game finished with its winner",
            {Game(9, StateClass::Active, {Slot(1, "Ann"), Slot(2, "Bob")})},
            {kAnnWon},
            {FinishedWith(9, {"Ann"}, false), Expected(ChangeKind::PlayerEliminated, 9, 2, "Bob")}},
        GameCase{"a team won",
                 {Game(8, StateClass::Active, {Slot(1, "Ann"), Slot(2, "Bob"), Slot(3, "Cy")})},
                 {WithLeader(Game(8, StateClass::Finished,
                                  {Slot(1, "Ann", SlotStatus::Won), Slot(2, "Bob", SlotStatus::Won),
                                   Slot(3, "Cy", SlotStatus::Dead)}),
                             {1, 2}, true)},
                 {FinishedWith(8, {"Ann", "Bob"}, true),
                  Expected(ChangeKind::PlayerEliminated, 8, 3, "Cy")}},
        GameCase{"a finished game's file holds a game that needs players",
                 {kAnnWon},
                 {Game(9, StateClass::NeedsPlayers, {Slot(1, "Eve")})},
                 {Expected(ChangeKind::GameOpened, 9)}},
        GameCase{"a finished game's file holds a game already started",
                 {kAnnWon},
                 {Game(9, StateClass::Active, {Slot(1, "Eve"), Slot(2, "Dee")})},
                 {Expected(ChangeKind::GameOpened, 9), Expected(ChangeKind::GameStarted, 9)}},
        GameCase{"an active game's file holds a game that needs players",
                 {Game(4, StateClass::Active, {Slot(1, "Ann"), Slot(2, "Bob")})},
                 {Game(4, StateClass::NeedsPlayers, {Slot(1, "Dee")})},
                 {Expected(ChangeKind::GameOpened, 4)}},
        GameCase{"an active game's slot holds another player",
                 {Game(4, StateClass::Active, {Slot(1, "Ann"), Slot(2, "Bob")})},
                 {Game(4, StateClass::Active, {Slot(1, "Ann"), Slot(2, "Dee")})},
                 {Expected(ChangeKind::GameOpened, 4), Expected(ChangeKind::GameStarted, 4)}},
        GameCase{"an active game's slot taken",
                 {Game(4, StateClass::Active, {Slot(1, "Ann"), Slot(2, "Bob")})},
                 {Game(4, StateClass::Active, {Slot(1, "Ann"), Slot(2, "Bob"), Slot(3, "Cy")})},
                 {Expected(ChangeKind::GameOpened, 4), Expected(ChangeKind::GameStarted, 4)}},
        GameCase{"a finished game followed by another with another winner",
                 {kAnnWon},
                 {kBobWon},
                 {Expected(ChangeKind::GameOpened, 9), FinishedWith(9, {"Bob"}, false)}},
        GameCase{
            "a dead player alive again in a hidden game",
            {Game(4, StateClass::Active, {Slot(1, nullptr), Slot(2, nullptr, SlotStatus::Dead)},
                  GameVisibility::Hidden)},
            {Game(4, StateClass::Active, {Slot(1, nullptr), Slot(2, nullptr)},
                  GameVisibility::Hidden)},
            {Hidden(Expected(ChangeKind::GameOpened, 4)),
             Hidden(Expected(ChangeKind::GameStarted, 4))}},
        GameCase{"a game in no class: a player eliminated",
                 {Game(1, StateClass::None, {Slot(1, "Ann")})},
                 {Game(1, StateClass::None, {Slot(1, "Ann", SlotStatus::Dead)})},
                 {Expected(ChangeKind::PlayerEliminated, 1, 1, "Ann")}}));

// The Players table of these names in this order, each of rank 0 but
// those `ranks` gives.
std::vector<PlayerFacts> Table(const std::vector<const char*>& names,
                               const std::map<std::string, float>& ranks = {}) {
  std::vector<PlayerFacts> table;
  for (const char* name : names) {
    const auto rank = ranks.find(name);
    table.push_back(Player(name, table.size() + 1, rank == ranks.end() ? 0 : rank->second));
  }
  return table;
}

TEST(PlayerChangesTest, TellWhatMattersAndOneLineOfTheBiggestMoves) {
  // Twelve players; Kit climbs from 12 to 1, everyone else moves down
  // without a change of their own; Ann's rank changes; Lou goes, Max is
  // new and Ned is back.
  RunFacts before{
      {},
      Table({"Ann", "Bob", "Cy", "Dee", "Eve", "Fay", "Gus", "Hal", "Ivy", "Jo", "Lou", "Kit"},
            {{"Ann", 5}})};
  RunFacts now{{},
               Table({"Kit", "Ann", "Bob", "Cy", "Dee", "Eve", "Fay", "Gus", "Hal", "Ivy", "Jo",
                      "Max", "Ned"},
                     {{"Ann", 6}})};
  Change first = Placed(ChangeKind::FirstPlace, "Kit", 0, 1, 0, 0);
  first.Winners = {"Ann"};
  const std::vector<Change> expected{
      first,
      Placed(ChangeKind::RankChanged, "Ann", 1, 2, 5, 6),
      Placed(ChangeKind::EnteredTopTen, "Kit", 12, 1),
      Placed(ChangeKind::LeftTopTen, "Jo", 10, 11),
      Placed(ChangeKind::PlayerNew, "Max", 0, 12),
      Placed(ChangeKind::PlayerBack, "Ned", 0, 13),
      Placed(ChangeKind::PlayerGone, "Lou", 11, 0),
      Placed(ChangeKind::BiggestClimb, "Kit", 12, 1),
      Placed(ChangeKind::BiggestFall, "Ann", 1, 2),
  };
  EXPECT_EQ(ChangesSince(before, now, {"Ann", "Ned"}), expected);
}

TEST(PlayerChangesTest, PlacesThatStayTellNothingAndNoValueIsNoRankChange) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  RunFacts before{{}, Table({"Ann", "Bob"}, {{"Ann", 9}, {"Bob", nan}})};
  RunFacts now{{}, Table({"Ann", "Bob"}, {{"Ann", 9}, {"Bob", nan}})};
  EXPECT_EQ(ChangesSince(before, now, {"Ann", "Bob"}), std::vector<Change>{});
}

TEST(PlayerChangesTest, OfEqualMovesTheBetterPlaceNowIsTold) {
  RunFacts before{{}, Table({"Ann", "Bob", "Cy", "Dee"})};
  RunFacts now{{}, Table({"Bob", "Ann", "Dee", "Cy"})};
  const std::vector<Change> changes = ChangesSince(before, now, {});
  ASSERT_EQ(changes.size(), 3u);
  EXPECT_EQ(changes[0].Kind, ChangeKind::FirstPlace);
  EXPECT_EQ(changes[1], Placed(ChangeKind::BiggestClimb, "Bob", 2, 1));
  EXPECT_EQ(changes[2], Placed(ChangeKind::BiggestFall, "Ann", 1, 2));
}

}  // namespace
}  // namespace ofstats
