// The second half of the report: the Players table and the closing notice.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "report/column_writer.h"
#include "report/frame_lines.h"
#include "standings/player_roster.h"

namespace ofstats {

// The Players table's legend and its note.
const std::vector<LegendEntry>& PlayersTableLegend();
std::string_view PlayersTableNote();

// The texts of the cells of one prepared player's row, one per heading, as
// the report shows them: Player, LT, AA, AC, C, Games and Rank.
std::vector<std::string> PlayerRowCells(const PlayerRecord& player);

// The row of one prepared player, without its line end: the name, a column
// stop at 21, LT, AA, AC and C, the Games text, a column stop at 77, Rank.
void WritePlayerRow(const PlayerRecord& player, ColumnWriter& report);

// Writes the Players table heading, one row per prepared player of the
// roster in `order` (roster positions, from 1), then the legend, notes,
// download notice and closing line.
void WritePlayersTable(const PlayerRoster& roster, const std::vector<size_t>& order,
                       ColumnWriter& report);

}  // namespace ofstats
