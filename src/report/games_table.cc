#include "report/games_table.h"

#include "common/centered_cell.h"
#include "common/cp437.h"
#include "common/number_text.h"
#include "common/version.h"
#include "report/frame_lines.h"

namespace ofstats {

namespace {

constexpr std::string_view kPhaseMessage = "Generating the GAMES table:  ";

constexpr std::string_view kLegend[] = {
    "Legend \xB3  GN = Game Number                \xB3  1 = (N)ormal or (T)eam game       ",
    "       \xB3   2 = (K)nown or (H)idden game   \xB3  F = # of fort's allowed           ",
    "       \xB3 M/M = Min/Max Players Allowed    \xB3  J = # of players now joined       ",
    "       \xB3   C = # of cmd sets turned in    \xB3 A% = W.P.'s % world armies         ",
    "       \xB3  C% = W.P.'s % world countries   \xB3                                    ",
};
constexpr std::string_view kNote =
    "Notes  \xB3 1. Winning/Losing status is based upon total number of armies.        ";

void WriteHeader(const ClockReading& reading, ColumnWriter& report) {
  report.WriteLine(FrameLine(box::kDouble, box::kDoubleDownSingle, {21, 24, 32}));
  report.WriteLine("  O F - S T A T S    \xB3" +
                   CenteredCell("Version " + std::string(kVersion), 24) +
                   "\xB3 Written by the OF-STATS authors");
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

void WriteGameRow(int gameNumber, const GameRow& row, ColumnWriter& report) {
  std::string line = TwoDigitText(static_cast<float>(gameNumber)) + "  " + row.GameKind + "  " +
                     row.Visibility + "  " + row.FortsAllowed + "  " + row.MinMaxPlayers + "  " +
                     NumberText(row.JoinedCount) + "  ";
  line += row.StatusText.compare(0, 6, "Joined") == 0 ? " " : NumberText(row.CommandSetsIn);
  line += "  ";
  report.Write(line);
  report.Write(row.WinningPlayer);
  report.ColumnStop(45);
  report.Write(PercentCell(row.ArmyPercent) + "  " + PercentCell(row.CountryPercent) + "  " +
               row.StatusText);
}

void WriteGamesTable(const GameTable& table, const ClockReading& reading, Progress& progress,
                     ColumnWriter& report) {
  progress.StartAfterOpenLine(kPhaseMessage);
  WriteHeader(reading, report);
  for (int gameNumber = 1; gameNumber <= kGameCount; ++gameNumber) {
    const GameRow& row = table.Rows[gameNumber];
    if (row.GameKind.empty()) continue;
    progress.ShowPacedItem(NumberText(static_cast<float>(gameNumber)));
    WriteGameRow(gameNumber, row, report);
    report.EndLine();
  }
  report.WriteLine(LegendTop());
  for (std::string_view line : kLegend) report.WriteLine(line);
  report.WriteLine(LegendMiddle());
  report.WriteLine(kNote);
  report.WriteLine(LegendBottom());
}

}  // namespace ofstats
