// The first half of the report: its header and the Games table.
#pragma once

#include "common/clock.h"
#include "common/column_writer.h"
#include "common/progress.h"
#include "games/game_records.h"

namespace ofstats {

// The row of one game, without its line end: the cells in the heading's
// columns, the Winning Player cell followed by a column stop at 45.
void WriteGameRow(int gameNumber, const GameRow& row, ColumnWriter& report);

// Writes the nine header lines ("Generated on" from `reading`), one row for
// every present game in game-number order and the table's legend and notes.
// Ends the console's open line, shows the phase message and each game's
// number as its row is written, one per clock second.
void WriteGamesTable(const GameTable& table, const ClockReading& reading, Progress& progress,
                     ColumnWriter& report);

}  // namespace ofstats
