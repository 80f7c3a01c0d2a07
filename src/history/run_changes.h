// What changed between two runs: the games opened, joined, started,
// finished and gone, the players eliminated, and the players' movement in
// the Players table. A pure comparison of the facts two runs saw.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "history/run_facts.h"

namespace ofstats {

enum class ChangeKind {
  GameOpened,        // a new game file, or a finished game's file holding a new game
  PlayerJoined,      // a slot taken in a game that needs players
  GameStarted,       // needs players -> active
  GameFinished,      // -> finished, with its winner or winning team
  PlayerEliminated,  // a slot's armies gone in a game that has started
  GameGone,          // the game's file is gone
  PlayerMoved,       // another place or rank in the Players table
  PlayerNew,         // in the Players table, and not in the last run's
  PlayerGone,        // in the last run's Players table, and not in this one
};

// One change. Games and players are named as the report names them: in a
// hidden game without DETAILED a slot's player only as the report shows it
// (initials, or nothing).
struct Change {
  ChangeKind Kind = ChangeKind::GameOpened;
  int Game = 0;  // the game's number; 0 for a change in the Players table
  bool HiddenGame = false;
  int Slot = 0;  // joined and eliminated: the slot, 1 to 6
  // Joined and eliminated: the slot's player (name, or the initials the
  // report shows); the Players table's changes: the player's name.
  std::optional<std::string> Player;
  // Finished: the winner, or the winning team's players, as the report
  // names them; empty when it names none.
  std::vector<std::string> Winners;
  bool Team = false;  // finished: a team won
  // Moved, new and gone: the place and the rank before (0 for new) and
  // now (0 for gone).
  size_t PlaceBefore = 0;
  size_t PlaceNow = 0;
  float RankBefore = 0;
  float RankNow = 0;
  bool operator==(const Change&) const = default;
};

// Whether a change of `kind` has a rank before (moved and gone) and a rank
// now (moved and new).
bool HasRankBefore(ChangeKind kind);
bool HasRankNow(ChangeKind kind);

// The changes from `before` to `now`, in a fixed order: the games' changes
// by game number (a game's own before its slots' in slot order), then the
// Players table's, by the place now (the gone ones last, by their place
// before). A player is known by the name the Players table shows.
std::vector<Change> ChangesSince(const RunFacts& before, const RunFacts& now);

}  // namespace ofstats
