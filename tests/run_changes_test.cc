#include "history/run_changes.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "support/changes.h"

namespace ofstats {
namespace {

using testing::Moved;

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

TEST_P(GameChangesTest, AreFoundInGameOrder) {
  const GameCase& c = GetParam();
  RunFacts before{c.before, {}};
  RunFacts now{c.now, {}};
  EXPECT_EQ(ChangesSince(before, now), c.expected) << c.what;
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

INSTANTIATE_TEST_SUITE_P(
    Cases, GameChangesTest,
    ::testing::Values(
        GameCase{"nothing changed",
                 {Game(1, StateClass::Active, {Slot(1, "Ann"), Slot(2, "Bob")})},
                 {Game(1, StateClass::Active, {Slot(1, "Ann"), Slot(2, "Bob")})},
                 {}},
        GameCase{"a new game file and a file gone",
                 {Game(2, StateClass::Active, {})},
                 {Game(1, StateClass::NeedsPlayers, {Slot(1, "Ann")})},
                 {Expected(ChangeKind::GameOpened, 1), Expected(ChangeKind::GameGone, 2)}},
        GameCase{"a player joined a game that needs players",
                 {Game(3, StateClass::NeedsPlayers, {Slot(1, "Ann")})},
                 {Game(3, StateClass::NeedsPlayers, {Slot(1, "Ann"), Slot(4, "Cy")})},
                 {Expected(ChangeKind::PlayerJoined, 3, 4, "Cy")}},
        GameCase{"another player in a slot",
                 {Game(3, StateClass::NeedsPlayers, {Slot(1, "Ann")})},
                 {Game(3, StateClass::NeedsPlayers, {Slot(1, "Dee")})},
                 {Expected(ChangeKind::PlayerJoined, 3, 1, "Dee")}},
        GameCase{"a hidden game names nobody who joined",
                 {Game(4, StateClass::NeedsPlayers, {Slot(1, nullptr)}, GameVisibility::Hidden)},
                 {Game(4, StateClass::NeedsPlayers, {Slot(1, nullptr), Slot(2, nullptr)},
                       GameVisibility::Hidden)},
                 {[] {
                   Change change = Expected(ChangeKind::PlayerJoined, 4, 2, "Xy");
                   change.HiddenGame = true;
                   return change;
                 }()}},
        GameCase{"a hidden game seen with DETAILED, then without: no change",
                 {Game(4, StateClass::NeedsPlayers, {Slot(1, "Ann")}, GameVisibility::Hidden)},
                 {Game(4, StateClass::NeedsPlayers, {Slot(1, nullptr)}, GameVisibility::Hidden)},
                 {}},
        GameCase{"a game started",
                 {Game(5, StateClass::NeedsPlayers, {Slot(1, "Ann")})},
                 {Game(5, StateClass::Active, {Slot(1, "Ann")})},
                 {Expected(ChangeKind::GameStarted, 5)}},
        GameCase{"a player eliminated, once",
                 {Game(6, StateClass::Active,
                       {Slot(1, "Ann"), Slot(2, "Bob", SlotStatus::Dead), Slot(3, "Cy")})},
                 {Game(6, StateClass::Active,
                       {Slot(1, "Ann", SlotStatus::Dead), Slot(2, "Bob", SlotStatus::Dead),
                        Slot(3, "Cy")})},
                 {Expected(ChangeKind::PlayerEliminated, 6, 1, "Ann")}},
        GameCase{
            "a game finished with its winner",
            {Game(7, StateClass::Active, {Slot(1, "Ann"), Slot(2, "Bob")})},
            {WithLeader(Game(7, StateClass::Finished,
                             {Slot(1, "Ann", SlotStatus::Won), Slot(2, "Bob", SlotStatus::Dead)}),
                        {1}, false)},
            {FinishedWith(7, {"Ann"}, false), Expected(ChangeKind::PlayerEliminated, 7, 2, "Bob")}},
        GameCase{"a team won",
                 {Game(8, StateClass::Active, {Slot(1, "Ann"), Slot(2, "Bob"), Slot(3, "Cy")})},
                 {WithLeader(Game(8, StateClass::Finished,
                                  {Slot(1, "Ann", SlotStatus::Won), Slot(2, "Bob", SlotStatus::Won),
                                   Slot(3, "Cy", SlotStatus::Dead)}),
                             {1, 2}, true)},
                 {FinishedWith(8, {"Ann", "Bob"}, true),
                  Expected(ChangeKind::PlayerEliminated, 8, 3, "Cy")}},
        GameCase{"a finished game's file holds a new game",
                 {Game(9, StateClass::Finished, {Slot(1, "Ann", SlotStatus::Won)})},
                 {Game(9, StateClass::NeedsPlayers, {Slot(1, "Eve")})},
                 {Expected(ChangeKind::GameOpened, 9)}}));

TEST(PlayerChangesTest, MovesNewcomersAndDeparturesInPlaceOrder) {
  RunFacts before{
      {}, {Player("Ann", 1, 9), Player("Bob", 2, 5), Player("Cy", 3, 4), Player("Dee", 4, 1)}};
  RunFacts now{{},
               {Player("Bob", 1, 5), Player("Ann", 2, 9), Player("Eve", 3, 0), Player("Cy", 4, 7)}};
  Change eve;
  eve.Kind = ChangeKind::PlayerNew;
  eve.Player = "Eve";
  eve.PlaceNow = 3;
  Change dee;
  dee.Kind = ChangeKind::PlayerGone;
  dee.Player = "Dee";
  dee.PlaceBefore = 4;
  dee.RankBefore = 1;
  const std::vector<Change> expected{Moved("Bob", 2, 1, 5, 5), Moved("Ann", 1, 2, 9, 9), eve,
                                     Moved("Cy", 3, 4, 4, 7), dee};
  EXPECT_EQ(ChangesSince(before, now), expected);
}

TEST(PlayerChangesTest, ARankChangeAloneIsAMoveAndNoValueIsNoChange) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  RunFacts before{{}, {Player("Ann", 1, 9), Player("Bob", 2, nan)}};
  RunFacts now{{}, {Player("Ann", 1, 8), Player("Bob", 2, nan)}};
  EXPECT_EQ(ChangesSince(before, now), std::vector<Change>{Moved("Ann", 1, 1, 9, 8)});
}

}  // namespace
}  // namespace ofstats
