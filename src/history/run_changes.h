// What changed between two runs: the games opened, joined, started,
// finished and gone, the players eliminated, and what matters in the
// Players table (first place, ranks, the top ten, players new, back and
// gone, the biggest climb and fall). A pure comparison of the facts two
// runs saw.
#pragma once

#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "facts/run_facts.h"

namespace ofstats {

enum class ChangeKind {
  GameOpened,        // a new game file, or a game file holding a new game
  PlayerJoined,      // a slot taken in a game that needs players, or by the join that filled it
  GameStarted,       // needs players -> active (or further)
  GameFinished,      // -> finished, with its winner or winning team
  PlayerEliminated,  // a slot's armies gone in a game that has started
  GameGone,          // the game's file is gone
  FirstPlace,        // first place in the Players table changed hands
  RankChanged,       // a player's rank from the winners file changed
  EnteredTopTen,     // a player listed in both runs came into places 1 to 10
  LeftTopTen,        // ... or went out of them
  PlayerNew,         // in the Players table, and never in a run the history remembers
  PlayerBack,        // in the Players table again, after runs without
  PlayerGone,        // in the last run's Players table, and not in this one
  BiggestClimb,      // the player who rose the most places
  BiggestFall,       // the player who fell the most places
  PlayerMoved,       // another place or rank: told only by histories of an earlier format
};

// One change. Games and players are named as the report names them: in a
// hidden game without DETAILED a slot's player only as the report shows it
// (initials, or nothing). Its members stand so that it takes little room,
// as a history may keep thousands.
struct Change {
  ChangeKind Kind = ChangeKind::GameOpened;
  int Game = 0;  // the game's number; 0 for a change in the Players table
  int Slot = 0;  // joined and eliminated: the slot, 1 to 6
  bool HiddenGame = false;
  bool Team = false;  // finished: a team won
  // Joined and eliminated: the slot's player (name, or the initials the
  // report shows); the Players table's changes: the player's name.
  std::optional<std::string> Player;
  // Finished: the winner, or the winning team's players, as the report
  // names them; empty when it names none. First place: the player who
  // held it before, when there was one.
  std::vector<std::string> Winners;
  // The place and the rank before (0 where there is none) and now.
  size_t PlaceBefore = 0;
  size_t PlaceNow = 0;
  float RankBefore = 0;
  float RankNow = 0;
  bool operator==(const Change&) const = default;
};

// Whether a change of `kind` has a rank before and a rank now.
bool HasRankBefore(ChangeKind kind);
bool HasRankNow(ChangeKind kind);

// The changes from `before` to `now`, in a fixed order: the games' changes
// by game number (a game's own before its slots' in slot order); then the
// Players table's: first place, the ranks, the top ten, the new, the back
// and the gone players (each by the place now, the gone by their place
// before); then the biggest climb and the biggest fall. A player is known
// by the name the Players table shows; `listedEarlier` holds the names the
// history remembers in any of its runs, which tells a player back from
// one who is new.
std::vector<Change> ChangesSince(const RunFacts& before, const RunFacts& now,
                                 const std::set<std::string_view>& listedEarlier);

}  // namespace ofstats
