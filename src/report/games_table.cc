#include "report/games_table.h"

#include "common/cp437.h"
#include "common/number_text.h"
#include "common/version.h"
#include "report/centered_cell.h"
#include "report/frame_lines.h"
#include "standings/game_standings.h"

namespace ofstats {

namespace {

constexpr std::string_view kGamesPhaseMessage = "Generating the GAMES table:  ";

void WriteHeader(const ClockReading& reading, ColumnWriter& report) {
  report.WriteLine(FrameLine(box::kDouble, box::kDoubleDownSingle, {21, 24, 32}));
  report.WriteLine("  O F - S T A T S    \xB3" +
                   CenteredCell("Version " + std::string(kVersion), 24) + "\xB3 " +
                   std::string(kAuthorCredit));
  report.WriteLine(FrameLine(box::kSingle, box::kSingleUp, {21, 24, 32}));
  report.Write("Orbis Feud Status Table");
  report.ColumnStop(45);
  report.WriteLine("Generated on " + reading.DateText + " at " + reading.TimeText);
  report.WriteLine(Repeat(box::kDouble, 79));
  report.WriteLine(
      "                           G a m e s   T a b l e                               ");
  report.WriteLine(Repeat(' ', 79));
  report.WriteLine(
      "GN  1  2  F  M/M  J  C    Winning Player    A%  C%      Joined/Losing/Dead     ");
  report.WriteLine(
      "--  -  -  -  ---  -  -  ------------------  --  --  ---------------------------");
}

// A share cell: two digits, or two blanks for 0.
std::string PercentCell(float percent) {
  std::string text = TwoDigitText(percent);
  return text == "00" ? "  " : text;
}

}  // namespace

const std::vector<LegendEntry>& GamesTableLegend() {
  static const std::vector<LegendEntry> legend = {
      {"GN", "Game Number"},
      {"1", "(N)ormal or (T)eam game"},
      {"2", "(K)nown or (H)idden game"},
      {"F", "# of fort's allowed"},
      {"M/M", "Min/Max Players Allowed"},
      {"J", "# of players now joined"},
      {"C", "# of cmd sets turned in"},
      {"A%", "W.P.'s % world armies"},
      {"C%", "W.P.'s % world countries"},
  };
  return legend;
}

std::string_view GamesTableNote() {
  return "1. Winning/Losing status is based upon total number of armies.";
}

std::vector<std::string> GameRowCells(int gameNumber, const GameRow& row) {
  const bool joining = ListsJoinedPlayers(row);
  return {TwoDigitText(static_cast<float>(gameNumber)),
          row.GameKind,
          row.Visibility,
          row.FortsAllowed,
          row.MinMaxPlayers,
          NumberText(row.JoinedCount),
          joining ? " " : NumberText(row.CommandSetsIn),
          row.WinningPlayer,
          PercentCell(row.ArmyPercent),
          PercentCell(row.CountryPercent),
          row.StatusText};
}

void WriteGameRow(int gameNumber, const GameRow& row, ColumnWriter& report) {
  const std::vector<std::string> cells = GameRowCells(gameNumber, row);
  // The cells before the Winning Player, each followed by two blanks.
  std::string line;
  for (size_t cell = 0; cell < 7; ++cell) line += cells[cell] + "  ";
  report.Write(line);
  report.Write(cells[7]);
  report.ColumnStop(45);
  report.Write(cells[8] + "  " + cells[9] + "  " + cells[10]);
}

void WriteGamesTable(const GameTable& table, const ClockReading& reading, Progress& progress,
                     ColumnWriter& report) {
  progress.StartAfterOpenLine(kGamesPhaseMessage);
  WriteHeader(reading, report);
  for (int gameNumber = 1; gameNumber <= kGameCount; ++gameNumber) {
    const GameRow& row = table.Rows[gameNumber];
    if (row.GameKind.empty()) continue;
    progress.ShowPacedItem(NumberText(static_cast<float>(gameNumber)));
    WriteGameRow(gameNumber, row, report);
    report.EndLine();
  }
  report.WriteLine(LegendTop());
  for (const std::string& line : LegendLines(GamesTableLegend(), 3)) report.WriteLine(line);
  report.WriteLine(LegendMiddle());
  report.WriteLine(NoteLine(GamesTableNote()));
  report.WriteLine(LegendBottom());
}

}  // namespace ofstats
