// The first half of the report: its header and the Games table.
#pragma once

#include "common/column_writer.h"
#include "common/console.h"
#include "common/run_options.h"
#include "games/game_records.h"
#include "platform/clock.h"

namespace ofstats {

// The row of one game, without its line end: the cells in the heading's
// columns, the Winning Player cell followed by a column stop at 45.
void WriteGameRow(int gameNumber, const GameRow& row, ColumnWriter& report);

// Writes the nine header lines ("Generated on" from `reading`), one row for
// every present game in game-number order and the table's legend and notes.
// Unless Quiet, ends the console's open line, shows the phase message and
// each game number, one per clock second.
void WriteGamesTable(const GameTable& table, const ClockReading& reading, const RunOptions& options,
                     Clock& clock, Console& console, ColumnWriter& report);

}  // namespace ofstats
