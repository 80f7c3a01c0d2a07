/*
 * Pairs the games of two runs by number and their players by name, and appends each difference to
 * a single vector, so the order of the pushes is the order of the result. A game found in both
 * runs goes on to a comparison of its class and then its slots; one found in a single run gives
 * one change. Players take two passes, and the second relies on the names the first one collects.
 */
#include "history/run_changes.h"

#include <map>

#include "history/run_facts_json.h"

namespace ofstats {

namespace {

// The slot `number` of `game`, or null when it is not occupied.
const SlotFacts* SlotOf(const GameFacts& game, int number) {
  for (const SlotFacts& slot : game.Slots) {
    if (slot.Slot == number) return &slot;
  }
  return nullptr;
}

// The player of a slot as the report shows them: the name, or else the
// initials; absent when the report shows neither.
std::optional<std::string> ShownPlayer(const SlotFacts& slot) {
  return slot.Name ? slot.Name : slot.Initials;
}

// Whether `now` holds another player than `before` held: known only where
// both are named (a hidden game without DETAILED names nobody).
bool AnotherPlayer(const SlotFacts& before, const SlotFacts& now) {
  return before.Name && now.Name && *before.Name != *now.Name;
}

Change GameChange(ChangeKind kind, const GameFacts& game) {
  Change change;
  change.Kind = kind;
  change.Game = game.Number;
  change.HiddenGame = game.Visibility == GameVisibility::Hidden;
  return change;
}

Change SlotChange(ChangeKind kind, const GameFacts& game, const SlotFacts& slot) {
  Change change = GameChange(kind, game);
  change.Slot = slot.Slot;
  change.Player = ShownPlayer(slot);
  return change;
}

// Winners follow the order of the leader's slots. A slot shown with neither name nor initials adds
// nothing, so a winning team of two may give one winner or none.
Change Finished(const GameFacts& game) {
  Change change = GameChange(ChangeKind::GameFinished, game);
  change.Team = game.Leader.Team;
  for (int number : game.Leader.Slots) {
    const SlotFacts* slot = SlotOf(game, number);
    if (slot == nullptr) continue;
    if (std::optional<std::string> shown = ShownPlayer(*slot)) change.Winners.push_back(*shown);
  }
  return change;
}

// The changes of one game that both runs read.
void CompareGame(const GameFacts& before, const GameFacts& now, std::vector<Change>& changes) {
  // The number now holds a new game. Returning here keeps its slots from being compared with the
  // old game's; players already in it are not reported as joined.
  if (before.Class == StateClass::Finished && now.Class == StateClass::NeedsPlayers) {
    changes.push_back(GameChange(ChangeKind::GameOpened, now));
    return;
  }
  // Only this exact step counts as a start: a game going from needing players straight to finished
  // gives GameFinished but no GameStarted.
  if (before.Class == StateClass::NeedsPlayers && now.Class == StateClass::Active) {
    changes.push_back(GameChange(ChangeKind::GameStarted, now));
  }
  if (before.Class != StateClass::Finished && now.Class == StateClass::Finished) {
    changes.push_back(Finished(now));
  }
  // Only the slots of `now` are walked, so a vacated slot gives no change. A slot that went from
  // Losing to Dead is reported, one that was Dead in both runs is not.
  for (const SlotFacts& slot : now.Slots) {
    const SlotFacts* earlier = SlotOf(before, slot.Slot);
    if (now.Class == StateClass::NeedsPlayers) {
      if (earlier == nullptr || AnotherPlayer(*earlier, slot)) {
        changes.push_back(SlotChange(ChangeKind::PlayerJoined, now, slot));
      }
    } else if (slot.Status == SlotStatus::Dead &&
               (earlier == nullptr || earlier->Status != SlotStatus::Dead)) {
      changes.push_back(SlotChange(ChangeKind::PlayerEliminated, now, slot));
    }
  }
}

// Whether two ranks are the same as the records publish them (no finite
// value is one, whatever it is).
bool SameRank(float before, float now) { return JsonNumber(before) == JsonNumber(now); }

Change PlayerChange(ChangeKind kind, const std::string& name) {
  Change change;
  change.Kind = kind;
  change.Player = name;
  return change;
}

}  // namespace

bool HasRankBefore(ChangeKind kind) {
  return kind == ChangeKind::PlayerMoved || kind == ChangeKind::PlayerGone;
}

bool HasRankNow(ChangeKind kind) {
  return kind == ChangeKind::PlayerMoved || kind == ChangeKind::PlayerNew;
}

std::vector<Change> ChangesSince(const RunFacts& before, const RunFacts& now) {
  std::vector<Change> changes;
  // The maps point into the runs' own vectors, which outlive them. If a number occurs twice,
  // emplace keeps the first.
  std::map<int, const GameFacts*> earlierGames;
  for (const GameFacts& game : before.Games) earlierGames.emplace(game.Number, &game);
  std::map<int, const GameFacts*> games;
  for (const GameFacts& game : now.Games) games.emplace(game.Number, &game);
  // Gives the order by game number; a game numbered outside 1 to 50 yields no change.
  for (int number = 1; number <= 50; ++number) {
    const auto earlier = earlierGames.find(number);
    const auto found = games.find(number);
    const bool wasThere = earlier != earlierGames.end();
    const bool isThere = found != games.end();
    // Counts as opened whatever its class, even when already active, and its slots are not looked
    // at.
    if (isThere && !wasThere) changes.push_back(GameChange(ChangeKind::GameOpened, *found->second));
    if (wasThere && !isThere) changes.push_back(GameChange(ChangeKind::GameGone, *earlier->second));
    if (wasThere && isThere) CompareGame(*earlier->second, *found->second, changes);
  }

  std::map<std::string, const PlayerFacts*> earlierPlayers;
  for (const PlayerFacts& player : before.Players) earlierPlayers.emplace(player.Name, &player);
  std::map<std::string, bool> present;
  for (const PlayerFacts& player : now.Players) {
    if (!present.emplace(player.Name, true).second) continue;  // a name shown twice: the first
    const auto earlier = earlierPlayers.find(player.Name);
    if (earlier == earlierPlayers.end()) {
      Change change = PlayerChange(ChangeKind::PlayerNew, player.Name);
      change.PlaceNow = player.Place;
      change.RankNow = player.Rank;
      changes.push_back(std::move(change));
    } else if (earlier->second->Place != player.Place ||
               !SameRank(earlier->second->Rank, player.Rank)) {
      // A shift in place is enough: a player pushed from place 3 to 4 with the same rank has
      // moved.
      Change change = PlayerChange(ChangeKind::PlayerMoved, player.Name);
      change.PlaceBefore = earlier->second->Place;
      change.RankBefore = earlier->second->Rank;
      change.PlaceNow = player.Place;
      change.RankNow = player.Rank;
      changes.push_back(std::move(change));
    }
  }
  std::map<std::string, bool> reported;
  // Must follow the pass above, which fills `present`. Walking `before` keeps the gone players in
  // the order of their former places.
  for (const PlayerFacts& player : before.Players) {
    if (present.count(player.Name) != 0 || !reported.emplace(player.Name, true).second) continue;
    Change change = PlayerChange(ChangeKind::PlayerGone, player.Name);
    change.PlaceBefore = player.Place;
    change.RankBefore = player.Rank;
    changes.push_back(std::move(change));
  }
  return changes;
}

}  // namespace ofstats
