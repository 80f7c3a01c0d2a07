// The first half of the report: its header and the Games table.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/clock.h"
#include "common/progress.h"
#include "games/game_records.h"
#include "report/column_writer.h"
#include "report/frame_lines.h"

namespace ofstats {

// The author credit of the report's header.
inline constexpr std::string_view kAuthorCredit = "Written by the OF-STATS authors";

// The Games table's legend and its note.
const std::vector<LegendEntry>& GamesTableLegend();
std::string_view GamesTableNote();

// The texts of the cells of one game's row, one per heading, as the report
// shows them: GN, 1, 2, F, M/M, J, C, Winning Player, A%, C% and
// Joined/Losing/Dead.
std::vector<std::string> GameRowCells(int gameNumber, const GameRow& row);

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
