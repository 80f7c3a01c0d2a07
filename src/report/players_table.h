// The second half of the report: the Players table and the closing notice.
#pragma once

#include "common/column_writer.h"
#include "common/console.h"
#include "common/run_options.h"
#include "platform/clock.h"
#include "platform/directory.h"
#include "standings/player_roster.h"

namespace ofstats {

// The row of one prepared player, without its line end: the name, a column
// stop at 21, LT, AA, AC and C, the Games text, a column stop at 77, Rank.
void WritePlayerRow(const PlayerRecord& player, ColumnWriter& report);

// Writes the Players table heading, prepares every player (rank from the
// winners file in `directory`, averages, key), orders them and writes one row
// per player in that order, then the legend, notes, download notice and
// closing line. Unless Quiet, shows each player's initials, one per clock
// second; the console line is left open.
void WritePlayersTable(PlayerRoster& roster, Directory& directory, const RunOptions& options,
                       Clock& clock, Console& console, ColumnWriter& report);

}  // namespace ofstats
