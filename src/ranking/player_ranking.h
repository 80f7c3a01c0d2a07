// Player averages, ranks and the order of the Players table.
#pragma once

#include <vector>

#include "common/progress.h"
#include "common/run_options.h"
#include "ranking/line_end_search.h"
#include "ranking/winners_file.h"
#include "standings/player_roster.h"

namespace ofstats {

// The order of the Players table, as two lists of the same length: place r
// holds a ranking key and the roster position of the player it belongs to.
// Both start in roster order; once ordered, RankOrder is the table's order.
struct PlayerTableOrder {
  std::vector<float> RankKey;
  std::vector<size_t> RankOrder;
};

// The totals text of a player: "Totals:  ", then needs, active, won and
// eliminated counts in two digits, each with its marker; 38 characters.
std::string TotalsText(const PlayerRecord& player);

// Prepares the player at roster position `position` (1-based): its Rank from
// `winners`, the rounded averages over its active games with armies, the
// totals text in place of the game-by-game list unless Detailed, and its key
// Rank x 1000 + AA + AC x 1.5, stored at that position of the lists (which
// must hold that many places).
void PreparePlayer(size_t position, WinnersFile& winners, const RunOptions& options,
                   PlayerRoster& roster, PlayerTableOrder& lists);

// Sorts the lists by descending key with the program's fixed exchange
// procedure (for every j, for every k: exchange when key j > key k), whose
// order of equal keys the report follows.
void OrderPlayers(PlayerTableOrder& lists);

// Ranks the roster: prepares every player in roster order, ranks from the
// winners file of `directory` (read as `reading` says), each
// player's initials shown (paced) as it is prepared after the phase message,
// which is shown only when there is a player; then orders them. Returns the
// order of the Players table.
PlayerTableOrder RankPlayers(PlayerRoster& roster, GameFiles& directory,
                             const WinnersReading& reading, const RunOptions& options,
                             Progress& progress);

}  // namespace ofstats
