#include "report/players_table.h"

#include "common/cp437.h"
#include "common/number_text.h"
#include "report/download_notice.h"
#include "report/frame_lines.h"

namespace ofstats {

namespace {

void WriteHeading(ColumnWriter& report) {
  report.WriteLine(
      "                          P l a y e r s    T a b l e                           ");
  report.WriteLine(Repeat(' ', 79));
  report.WriteLine(
      "     Player         LT  AA  AC  C  Games: N=Needs A=Active W=Won E=Elim'd  Rank");
  report.WriteLine(
      "------------------  --  --  --  -  --------------------------------------  ----");
}

void WriteClosing(ColumnWriter& report) {
  report.WriteLine(LegendTop());
  for (const std::string& line : LegendLines(PlayersTableLegend(), 2)) report.WriteLine(line);
  report.WriteLine(LegendMiddle());
  report.WriteLine(NoteLine(PlayersTableNote()));
  report.WriteLine(LegendBottom());
  report.WriteLine("  " + DownloadNotice() + "  ");
  report.WriteLine(Repeat(box::kDouble, 79));
}

}  // namespace

const std::vector<LegendEntry>& PlayersTableLegend() {
  static const std::vector<LegendEntry> legend = {
      {"LT", "Last Turn (days ago)"},
      {"AA", "Average Armies"},
      {"AC", "Average Countries"},
      {"C", "Average Commandations"},
  };
  return legend;
}

std::string_view PlayersTableNote() {
  return "1. The AA, AC, and C statistics reflect only (A) [active] games.";
}

std::vector<std::string> PlayerRowCells(const PlayerRecord& player) {
  return {player.Name,
          TwoDigitText(player.DaysSinceTurn),
          TwoDigitText(player.AverageArmies),
          TwoDigitText(player.AverageCountries),
          NumberText(player.AverageCommendations),
          player.GamesText,
          TwoDigitText(player.Rank)};
}

void WritePlayerRow(const PlayerRecord& player, ColumnWriter& report) {
  const std::vector<std::string> cells = PlayerRowCells(player);
  report.Write(cells[0]);
  report.ColumnStop(21);
  report.Write(cells[1] + "  " + cells[2] + "  " + cells[3] + "  " + cells[4] + "  ");
  report.Write(cells[5]);
  report.ColumnStop(77);
  report.Write(cells[6]);
}

void WritePlayersTable(const PlayerRoster& roster, const std::vector<size_t>& order,
                       ColumnWriter& report) {
  WriteHeading(report);
  for (size_t position : order) {
    WritePlayerRow(roster.Player(position), report);
    report.EndLine();
  }
  WriteClosing(report);
}

}  // namespace ofstats
