#include "history/run_changes.h"

#include <map>
#include <string_view>

#include "facts/run_facts_json.h"

namespace ofstats {

namespace {

// The places of the top ten.
constexpr size_t kTopTen = 10;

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

bool HasStarted(StateClass stateClass) {
  return stateClass == StateClass::Active || stateClass == StateClass::Finished;
}

// How far a game has come: needs players, active, finished; -1 for a state
// in no class, which is never compared.
int Stage(StateClass stateClass) {
  switch (stateClass) {
    case StateClass::NeedsPlayers:
      return 0;
    case StateClass::Active:
      return 1;
    case StateClass::Finished:
      return 2;
    case StateClass::None:
      break;
  }
  return -1;
}

// Whether the file of a game both runs read holds a new game: its state
// went back, a slot of a game that had started holds another player (or
// none, or one where there was none), or a dead player is alive again.
bool HoldsNewGame(const GameFacts& before, const GameFacts& now) {
  const int stageBefore = Stage(before.Class);
  const int stageNow = Stage(now.Class);
  if (stageBefore >= 0 && stageNow >= 0 && stageNow < stageBefore) return true;
  if (!HasStarted(before.Class) || !HasStarted(now.Class)) return false;
  for (int number = 1; number <= kSlotCount; ++number) {
    const SlotFacts* earlier = SlotOf(before, number);
    const SlotFacts* slot = SlotOf(now, number);
    if ((earlier == nullptr) != (slot == nullptr)) return true;
    if (earlier == nullptr) continue;
    if (AnotherPlayer(*earlier, *slot)) return true;
    if (earlier->Status == SlotStatus::Dead && slot->Status != SlotStatus::Dead) return true;
  }
  return false;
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

// A new game, compared with nothing: opened, and started or finished (with
// its winner) when it already stands that far.
void NewGame(const GameFacts& game, std::vector<Change>& changes) {
  changes.push_back(GameChange(ChangeKind::GameOpened, game));
  if (game.Class == StateClass::Active)
    changes.push_back(GameChange(ChangeKind::GameStarted, game));
  if (game.Class == StateClass::Finished) changes.push_back(Finished(game));
}

// The changes of one game that both runs read.
void CompareGame(const GameFacts& before, const GameFacts& now, std::vector<Change>& changes) {
  if (HoldsNewGame(before, now)) {
    NewGame(now, changes);
    return;
  }
  const bool starting = before.Class == StateClass::NeedsPlayers;
  if (starting && HasStarted(now.Class)) {
    changes.push_back(GameChange(ChangeKind::GameStarted, now));
  }
  if (before.Class != StateClass::Finished && now.Class == StateClass::Finished) {
    changes.push_back(Finished(now));
  }
  for (const SlotFacts& slot : now.Slots) {
    const SlotFacts* earlier = SlotOf(before, slot.Slot);
    // A join: a slot taken while the game takes players, or by the join
    // that filled the game and started it.
    if (now.Class == StateClass::NeedsPlayers || starting) {
      if (earlier == nullptr || AnotherPlayer(*earlier, slot)) {
        changes.push_back(SlotChange(ChangeKind::PlayerJoined, now, slot));
      }
    }
    if (now.Class != StateClass::NeedsPlayers && slot.Status == SlotStatus::Dead &&
        (earlier == nullptr || earlier->Status != SlotStatus::Dead)) {
      changes.push_back(SlotChange(ChangeKind::PlayerEliminated, now, slot));
    }
  }
}

// Whether two ranks are the same as the records publish them (no finite
// value is one, whatever it is).
bool SameRank(float before, float now) { return JsonNumber(before) == JsonNumber(now); }

Change PlayerChange(ChangeKind kind, const PlayerFacts* before, const PlayerFacts* now) {
  Change change;
  change.Kind = kind;
  change.Player = now != nullptr ? now->Name : before->Name;
  if (before != nullptr) {
    change.PlaceBefore = before->Place;
    if (HasRankBefore(kind)) change.RankBefore = before->Rank;
  }
  if (now != nullptr) {
    change.PlaceNow = now->Place;
    if (HasRankNow(kind)) change.RankNow = now->Rank;
  }
  return change;
}

// Each name of a Players table once, the first time it stands there (the
// names are those of `players`, which outlives the index).
std::map<std::string_view, const PlayerFacts*> ByName(const std::vector<PlayerFacts>& players) {
  std::map<std::string_view, const PlayerFacts*> byName;
  for (const PlayerFacts& player : players) byName.emplace(player.Name, &player);
  return byName;
}

void ComparePlayers(const RunFacts& before, const RunFacts& now,
                    const std::set<std::string_view>& listedEarlier, std::vector<Change>& changes) {
  const std::map<std::string_view, const PlayerFacts*> earlier = ByName(before.Players);
  const std::map<std::string_view, const PlayerFacts*> present = ByName(now.Players);
  // Each player of this run's table once, in its order, with the same
  // player's entry of the last run (null when they were not in it).
  std::vector<std::pair<const PlayerFacts*, const PlayerFacts*>> listed;
  for (const PlayerFacts& player : now.Players) {
    if (present.at(player.Name) != &player) continue;
    const auto found = earlier.find(player.Name);
    listed.emplace_back(found == earlier.end() ? nullptr : found->second, &player);
  }

  if (!before.Players.empty() && !now.Players.empty() &&
      before.Players.front().Name != now.Players.front().Name) {
    Change change = PlayerChange(ChangeKind::FirstPlace, nullptr, &now.Players.front());
    change.Winners.push_back(before.Players.front().Name);
    changes.push_back(std::move(change));
  }
  for (const auto& [was, is] : listed) {
    if (was != nullptr && !SameRank(was->Rank, is->Rank))
      changes.push_back(PlayerChange(ChangeKind::RankChanged, was, is));
  }
  for (const auto& [was, is] : listed) {
    if (was == nullptr) continue;
    if (was->Place > kTopTen && is->Place <= kTopTen)
      changes.push_back(PlayerChange(ChangeKind::EnteredTopTen, was, is));
    if (was->Place <= kTopTen && is->Place > kTopTen)
      changes.push_back(PlayerChange(ChangeKind::LeftTopTen, was, is));
  }
  for (const auto& [was, is] : listed) {
    if (was == nullptr && listedEarlier.count(is->Name) == 0)
      changes.push_back(PlayerChange(ChangeKind::PlayerNew, nullptr, is));
  }
  for (const auto& [was, is] : listed) {
    if (was == nullptr && listedEarlier.count(is->Name) != 0)
      changes.push_back(PlayerChange(ChangeKind::PlayerBack, nullptr, is));
  }
  for (const PlayerFacts& player : before.Players) {
    if (present.count(player.Name) != 0 || earlier.at(player.Name) != &player) continue;
    changes.push_back(PlayerChange(ChangeKind::PlayerGone, &player, nullptr));
  }

  // The biggest climb and fall: the most places, the better place now of
  // equals.
  const PlayerFacts* climbFrom = nullptr;
  const PlayerFacts* climber = nullptr;
  const PlayerFacts* fallFrom = nullptr;
  const PlayerFacts* faller = nullptr;
  for (const auto& [was, is] : listed) {
    if (was == nullptr) continue;
    if (was->Place > is->Place &&
        (climber == nullptr || was->Place - is->Place > climbFrom->Place - climber->Place)) {
      climbFrom = was;
      climber = is;
    }
    if (was->Place < is->Place &&
        (faller == nullptr || is->Place - was->Place > faller->Place - fallFrom->Place)) {
      fallFrom = was;
      faller = is;
    }
  }
  if (climber != nullptr)
    changes.push_back(PlayerChange(ChangeKind::BiggestClimb, climbFrom, climber));
  if (faller != nullptr) changes.push_back(PlayerChange(ChangeKind::BiggestFall, fallFrom, faller));
}

}  // namespace

bool HasRankBefore(ChangeKind kind) {
  return kind == ChangeKind::PlayerMoved || kind == ChangeKind::PlayerGone ||
         kind == ChangeKind::RankChanged;
}

bool HasRankNow(ChangeKind kind) {
  return kind == ChangeKind::PlayerMoved || kind == ChangeKind::PlayerNew ||
         kind == ChangeKind::RankChanged || kind == ChangeKind::PlayerBack;
}

std::vector<Change> ChangesSince(const RunFacts& before, const RunFacts& now,
                                 const std::set<std::string_view>& listedEarlier) {
  std::vector<Change> changes;
  std::map<int, const GameFacts*> earlierGames;
  for (const GameFacts& game : before.Games) earlierGames.emplace(game.Number, &game);
  std::map<int, const GameFacts*> games;
  for (const GameFacts& game : now.Games) games.emplace(game.Number, &game);
  for (int number = 1; number <= kGameCount; ++number) {
    const auto earlier = earlierGames.find(number);
    const auto found = games.find(number);
    const bool wasThere = earlier != earlierGames.end();
    const bool isThere = found != games.end();
    if (isThere && !wasThere) NewGame(*found->second, changes);
    if (wasThere && !isThere) changes.push_back(GameChange(ChangeKind::GameGone, *earlier->second));
    if (wasThere && isThere) CompareGame(*earlier->second, *found->second, changes);
  }
  ComparePlayers(before, now, listedEarlier, changes);
  return changes;
}

}  // namespace ofstats
