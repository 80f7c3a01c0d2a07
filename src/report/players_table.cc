#include "report/players_table.h"

#include "common/cp437.h"
#include "common/download_notice.h"
#include "common/number_text.h"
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
  report.WriteLine(
      "Legend \xB3 LT = Last Turn (days ago)        \xB3 AA = Average Armies                ");
  report.WriteLine(
      "       \xB3 AC = Average Countries           \xB3  C = Average Commandations         ");
  report.WriteLine(LegendMiddle());
  report.WriteLine(
      "Notes  \xB3 1. The AA, AC, and C statistics reflect only (A) [active] games.      ");
  report.WriteLine(LegendBottom());
  report.WriteLine("  " + DownloadNotice() + "  ");
  report.WriteLine(Repeat(box::kDouble, 79));
}

}  // namespace

void WritePlayerRow(const PlayerRecord& player, ColumnWriter& report) {
  report.Write(player.Name);
  report.ColumnStop(21);
  report.Write(TwoDigitText(player.DaysSinceTurn) + "  " + TwoDigitText(player.AverageArmies) +
               "  " + TwoDigitText(player.AverageCountries) + "  " +
               NumberText(player.AverageCommendations) + "  ");
  report.Write(player.GamesText);
  report.ColumnStop(77);
  report.Write(TwoDigitText(player.Rank));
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
