// The report's header and Games table: row layout, fixed lines, console
// progress and pacing.
#include "report/games_table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "common/console.h"
#include "report/column_writer.h"
#include "support/fake_clock.h"
#include "support/report_text.h"
#include "support/string_report_output.h"
#include "support/string_sink.h"
#include "support/table_run.h"

using ofstats::testing::StringReportOutput;

using ofstats::testing::StringSink;

namespace ofstats {
namespace {

using testing::FakeClock;
using testing::kFourteenHoursFiveNine;
using testing::TableRun;

using testing::Cp437;
using testing::Lines;

std::string RowText(int gameNumber, const GameRow& row) {
  StringReportOutput output;
  ColumnWriter writer(output);
  WriteGameRow(gameNumber, row, writer);
  return output.text;
}

// A row whose one-character cells stand under the headings.
GameRow ActiveRow() {
  GameRow row;
  row.GameKind = "T";
  row.Visibility = "H";
  row.FortsAllowed = "U";
  row.MinMaxPlayers = "2/6";
  row.JoinedCount = 5;
  row.CommandSetsIn = 7;
  row.WinningPlayer = "Zorro";
  row.ArmyPercent = 45;
  row.CountryPercent = 43;
  row.StatusText = "Losing: Otto Kranz";
  return row;
}

TEST(GameRowTest, CellsStandUnderTheirHeadings) {
  const std::string line = RowText(7, ActiveRow());
  EXPECT_EQ(line, "07  T  H  U  2/6  5  7  Zorro               45  43  Losing: Otto Kranz");
  // Columns counted from 1, as the heading line shows them.
  auto at = [&line](size_t column, size_t width) { return line.substr(column - 1, width); };
  EXPECT_EQ(at(1, 2), "07");
  EXPECT_EQ(at(5, 1), "T");
  EXPECT_EQ(at(8, 1), "H");
  EXPECT_EQ(at(11, 1), "U");
  EXPECT_EQ(at(14, 3), "2/6");
  EXPECT_EQ(at(19, 1), "5");
  EXPECT_EQ(at(22, 1), "7");
  EXPECT_EQ(at(25, 5), "Zorro");
  EXPECT_EQ(at(45, 2), "45");
  EXPECT_EQ(at(49, 2), "43");
  EXPECT_EQ(line.substr(52), "Losing: Otto Kranz");
  const std::string heading =
      "GN  1  2  F  M/M  J  C    Winning Player    A%  C%      Joined/Losing/Dead     ";
  EXPECT_EQ(heading.substr(44, 2), "A%");
  EXPECT_EQ(heading.substr(48, 2), "C%");
}

TEST(GameRowTest, GameNumberHasTwoDigits) {
  EXPECT_EQ(RowText(1, ActiveRow()).substr(0, 4), "01  ");
  EXPECT_EQ(RowText(50, ActiveRow()).substr(0, 4), "50  ");
}

struct CommandCellCase {
  std::string status;
  float commandSets;
  std::string cell;  // columns 22 on, up to the winning player
};

void PrintTo(const CommandCellCase& c, std::ostream* out) {
  *out << "status [" << c.status << "], " << c.commandSets << " command sets";
}

class CommandCellTest : public ::testing::TestWithParam<CommandCellCase> {};

TEST_P(CommandCellTest, IsBlankOnlyWhenTheStatusBeginsWithJoined) {
  const CommandCellCase& c = GetParam();
  GameRow row = ActiveRow();
  row.StatusText = c.status;
  row.CommandSetsIn = c.commandSets;
  const std::string line = RowText(3, row);
  EXPECT_EQ(line.substr(21, c.cell.size()), c.cell) << c.status;
  // A wider cell shifts the winning player, but A% stays in column 45.
  EXPECT_EQ(line.substr(44, 2), "45") << c.status;
  EXPECT_EQ(line.substr(52), c.status);
}

INSTANTIATE_TEST_SUITE_P(Cases, CommandCellTest,
                         ::testing::Values(CommandCellCase{"Joined: AB CD EF ", 5, "   Zorro"},
                                           CommandCellCase{"Joined", 12, "   Zorro"},
                                           CommandCellCase{"joined: AB ", 5, "5  Zorro"},
                                           CommandCellCase{"Joine", 5, "5  Zorro"},
                                           CommandCellCase{" Joined: AB ", 5, "5  Zorro"},
                                           CommandCellCase{"Dead: AB CD ", 4, "4  Zorro"},
                                           CommandCellCase{"Losing: Zorro", 0, "0  Zorro"},
                                           CommandCellCase{"", 3, "3  Zorro"},
                                           CommandCellCase{"Dead: AB ", 12, "12  Zorro"}));

struct PercentCase {
  float army, country;
  std::string cells;  // columns 45 to 52
};

void PrintTo(const PercentCase& c, std::ostream* out) {
  *out << "A% " << c.army << ", C% " << c.country;
}

class PercentCellTest : public ::testing::TestWithParam<PercentCase> {};

TEST_P(PercentCellTest, ShowsTwoDigitsOrBlanksForZero) {
  const PercentCase& c = GetParam();
  GameRow row = ActiveRow();
  row.ArmyPercent = c.army;
  row.CountryPercent = c.country;
  EXPECT_EQ(RowText(9, row).substr(44, 8), c.cells);
}

INSTANTIATE_TEST_SUITE_P(Cases, PercentCellTest,
                         ::testing::Values(PercentCase{0, 0, "        "},
                                           PercentCase{5, 0, "05      "},
                                           PercentCase{0, 5, "    05  "},
                                           PercentCase{99, 99, "99  99  "},
                                           PercentCase{10, 2, "10  02  "}));

TEST(GameRowTest, WinningPlayerOfTwentyCharactersPutsArmyShareInColumn45) {
  GameRow row = ActiveRow();
  row.WinningPlayer = "Twenty Characters Xy";
  ASSERT_EQ(row.WinningPlayer.size(), 20u);
  EXPECT_EQ(RowText(5, row),
            "05  T  H  U  2/6  5  7  Twenty Characters Xy45  43  Losing: Otto Kranz");
}

TEST(GameRowTest, WinningPlayerOfNineteenCharactersLeavesOneBlank) {
  GameRow row = ActiveRow();
  row.WinningPlayer = "Nineteen Characters";
  ASSERT_EQ(row.WinningPlayer.size(), 19u);
  EXPECT_EQ(RowText(5, row),
            "05  T  H  U  2/6  5  7  Nineteen Characters 45  43  Losing: Otto Kranz");
}

TEST(GameRowTest, LongerWinningPlayerContinuesOnANewLineUnderTheShares) {
  GameRow row = ActiveRow();
  row.WinningPlayer = "Twenty-One Characters";
  ASSERT_EQ(row.WinningPlayer.size(), 21u);
  EXPECT_EQ(RowText(5, row), "05  T  H  U  2/6  5  7  Twenty-One Characters\r\n" +
                                 std::string(44, ' ') + "45  43  Losing: Otto Kranz");
  row.WinningPlayer = "A Much Longer Name Than Fits The Column";
  EXPECT_EQ(RowText(5, row), "05  T  H  U  2/6  5  7  A Much Longer Name Than Fits The Column\r\n" +
                                 std::string(44, ' ') + "45  43  Losing: Otto Kranz");
}

TEST(GameRowTest, EmptyCellsStayEmpty) {
  GameRow row;
  row.GameKind = "N";
  row.Visibility = "K";
  row.FortsAllowed = "1";
  row.MinMaxPlayers = "3/3";
  // No winning player, no shares, no status: the row ends after the C% cell.
  EXPECT_EQ(RowText(8, row), "08  N  K  1  3/3  0  0  " + std::string(20, ' ') + "        ");
}

TEST(GameRowTest, VotesAndTeamLinesAreWrittenAsTheyStand) {
  GameRow row = ActiveRow();
  row.WinningPlayer = "Votes: Y N  Y ";
  row.StatusText = "Joined: P1 P2 P4 ";
  row.ArmyPercent = 0;
  row.CountryPercent = 7;
  EXPECT_EQ(RowText(2, row),
            "02  T  H  U  2/6  5     Votes: Y N  Y       "
            "    07  Joined: P1 P2 P4 ");
  row.WinningPlayer = "Team 2: MO AB";
  row.StatusText = "Dead: IH EF LC MD ";
  row.ArmyPercent = 99;
  row.CountryPercent = 99;
  EXPECT_EQ(RowText(23, row),
            "23  T  H  U  2/6  5  7  Team 2: MO AB       99  99  Dead: IH EF LC MD ");
}

// Fixed lines of the header and the legend, as the table prints them.
std::vector<std::string> HeaderLines() {
  return {
      Cp437("═════════════════════╤════════════════════════╤════════════════════════════════"),
      Cp437("  O F - S T A T S    │      Version 1.10      │ Written by the OF-STATS authors"),
      Cp437("─────────────────────┴────────────────────────┴────────────────────────────────"),
      "Orbis Feud Status Table                     Generated on 12-23-2026 at 14:05:09",
      Cp437("═══════════════════════════════════════════════════════════════════════════════"),
      "                           G a m e s   T a b l e                               ",
      std::string(79, ' '),
      "GN  1  2  F  M/M  J  C    Winning Player    A%  C%      Joined/Losing/Dead     ",
      "--  -  -  -  ---  -  -  ------------------  --  --  ---------------------------",
  };
}

std::vector<std::string> LegendLines() {
  return {
      Cp437("───────┬──────────────────────────────────┬────────────────────────────────────"),
      Cp437("Legend │  GN = Game Number                │  1 = (N)ormal or (T)eam game       "),
      Cp437("       │   2 = (K)nown or (H)idden game   │  F = # of fort's allowed           "),
      Cp437("       │ M/M = Min/Max Players Allowed    │  J = # of players now joined       "),
      Cp437("       │   C = # of cmd sets turned in    │ A% = W.P.'s % world armies         "),
      Cp437("       │  C% = W.P.'s % world countries   │                                    "),
      Cp437("───────┼──────────────────────────────────┴────────────────────────────────────"),
      Cp437("Notes  │ 1. Winning/Losing status is based upon total number of armies.        "),
      Cp437("═══════╧═══════════════════════════════════════════════════════════════════════"),
  };
}

TableRun RunGamesTable(const GameTable& table, bool quiet) {
  FakeClock clock(12, 23, 2026, kFourteenHoursFiveNine);
  StringSink sink;
  Console console(sink);
  StringReportOutput output;
  ColumnWriter writer(output);
  Progress progress(console, clock, quiet);
  WriteGamesTable(table, clock.Read(), progress, writer);
  return {output.text, sink.text, clock.Sleeps(),
          static_cast<int>(std::floor(clock.Seconds()) - kFourteenHoursFiveNine)};
}

TEST(GamesTableTest, WithoutGamesTheHeaderIsFollowedByTheLegend) {
  const TableRun run = RunGamesTable(GameTable{}, false);
  std::vector<std::string> expected = HeaderLines();
  for (const std::string& line : LegendLines()) expected.push_back(line);
  EXPECT_EQ(Lines(run.report), expected);
  EXPECT_EQ(run.console, "\n\n══> Generating the GAMES table:  ");
  EXPECT_EQ(run.sleeps, 0);
  EXPECT_EQ(run.secondsPassed, 0);
}

GameTable TableOf(const std::vector<int>& games) {
  GameTable table;
  for (int g : games) {
    GameRow& row = table.Rows[g];
    row = ActiveRow();
    row.WinningPlayer = "Game " + std::to_string(g);
  }
  return table;
}

TEST(GamesTableTest, OneRowPerPresentGameInGameOrderBetweenHeaderAndLegend) {
  const TableRun run = RunGamesTable(TableOf({12, 3, 50}), false);
  const std::vector<std::string> lines = Lines(run.report);
  ASSERT_EQ(lines.size(), 21u);
  EXPECT_EQ(lines[8], HeaderLines()[8]);
  EXPECT_EQ(lines[9], "03  T  H  U  2/6  5  7  Game 3              45  43  Losing: Otto Kranz");
  EXPECT_EQ(lines[10], "12  T  H  U  2/6  5  7  Game 12             45  43  Losing: Otto Kranz");
  EXPECT_EQ(lines[11], "50  T  H  U  2/6  5  7  Game 50             45  43  Losing: Otto Kranz");
  EXPECT_EQ(lines[12], LegendLines()[0]);
  EXPECT_EQ(run.console, "\n\n══> Generating the GAMES table:  3 12 50 ");
}

TEST(GamesTableTest, PacesOneRowPerClockSecondUnlessQuiet) {
  const GameTable table = TableOf({1, 2, 7, 9, 40});
  const TableRun paced = RunGamesTable(table, false);
  EXPECT_GE(paced.sleeps, 5);
  EXPECT_EQ(paced.secondsPassed, 5);
  const TableRun quiet = RunGamesTable(table, true);
  EXPECT_EQ(quiet.sleeps, 0);
  EXPECT_EQ(quiet.secondsPassed, 0);
  EXPECT_EQ(quiet.console, "");
  EXPECT_EQ(quiet.report, paced.report);
}

TEST(GamesTableTest, PacingWaitsUntilTheClockSecondChanges) {
  FakeClock clock(12, 23, 2026, kFourteenHoursFiveNine + 0.25);
  StringSink sink;
  Console console(sink);
  StringReportOutput output;
  ColumnWriter writer(output);
  Progress progress(console, clock, false);
  WriteGamesTable(TableOf({4, 5}), clock.Read(), progress, writer);
  // Each row waits past the next whole second: 14:05:10, then 14:05:11.
  EXPECT_EQ(clock.Read().TimeText, "14:05:11");
  // The header shows the reading it was given, not a later one.
  EXPECT_NE(output.text.find("Generated on 12-23-2026 at 14:05:09\r\n"), std::string::npos);
}

TEST(GamesTableTest, ConsoleNumbersWrapAtColumn76UnderTheFirstNumber) {
  std::vector<int> all;
  for (int g = 1; g <= 50; ++g) all.push_back(g);
  const TableRun run = RunGamesTable(TableOf(all), false);
  const std::string indent(33, ' ');
  EXPECT_EQ(run.console,
            "\n\n══> Generating the GAMES table:  1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 \n" +
                indent + "18 19 20 21 22 23 24 25 26 27 28 29 30 31 \n" + indent +
                "32 33 34 35 36 37 38 39 40 41 42 43 44 45 \n" + indent + "46 47 48 49 50 ");
  EXPECT_GE(run.sleeps, 50);
  EXPECT_EQ(run.secondsPassed, 50);
  EXPECT_EQ(Lines(run.report).size(), 9u + 50u + 9u);
}

}  // namespace
}  // namespace ofstats
