// The Players table: row layout, row order, fixed lines, console progress and
// pacing.
#include "report/players_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "common/console.h"
#include "platform/disk_directory.h"
#include "ranking/player_ranking.h"
#include "report/column_writer.h"
#include "support/fake_clock.h"
#include "support/report_text.h"
#include "support/scratch_directory.h"
#include "support/string_report_output.h"
#include "support/string_sink.h"
#include "support/table_run.h"

using ofstats::testing::StringReportOutput;

using ofstats::testing::StringSink;

namespace ofstats {
namespace {

using testing::FakeClock;
using testing::kFourteenHoursFiveNine;
using testing::ScratchDirectory;
using testing::TableRun;

const std::string kTotals = "Totals:  01(N)   02(A)   00(W)   11(E)";

using testing::Cp437;
using testing::Lines;

PlayerRecord Prepared(const std::string& name) {
  PlayerRecord player;
  player.Name = name;
  player.DaysSinceTurn = 7;
  player.AverageArmies = 12;
  player.AverageCountries = 5;
  player.AverageCommendations = 3;
  player.GamesText = kTotals;
  player.Rank = 1;
  return player;
}

std::string RowText(const PlayerRecord& player) {
  StringReportOutput output;
  ColumnWriter writer(output);
  WritePlayerRow(player, writer);
  return output.text;
}

TEST(PlayerRowTest, CellsStandUnderTheirHeadings) {
  const std::string line = RowText(Prepared("Zorro"));
  EXPECT_EQ(line, "Zorro               07  12  05  3  " + kTotals + "   01");
  auto at = [&line](size_t column, size_t width) { return line.substr(column - 1, width); };
  EXPECT_EQ(at(21, 2), "07");
  EXPECT_EQ(at(25, 2), "12");
  EXPECT_EQ(at(29, 2), "05");
  EXPECT_EQ(at(33, 1), "3");
  EXPECT_EQ(at(36, 38), kTotals);
  EXPECT_EQ(at(74, 3), "   ");
  EXPECT_EQ(at(77, 2), "01");
  EXPECT_EQ(line.size(), 78u);
}

TEST(PlayerRowTest, NameOfTwentyCharactersPutsLastTurnInColumn21) {
  const std::string name = "Twenty Characters Xy";
  ASSERT_EQ(name.size(), 20u);
  EXPECT_EQ(RowText(Prepared(name)), name + "07  12  05  3  " + kTotals + "   01");
}

TEST(PlayerRowTest, LongerNameContinuesOnANewLineAfterTwentyBlanks) {
  const std::vector<std::string> names = {"Twenty-One Characters",
                                          "A Name Far Longer Than The Column"};
  for (const std::string& name : names) {
    EXPECT_EQ(RowText(Prepared(name)),
              name + "\r\n" + std::string(20, ' ') + "07  12  05  3  " + kTotals + "   01");
  }
}

TEST(PlayerRowTest, TwoDigitCommendationsShiftTheGamesButNotTheRank) {
  PlayerRecord player = Prepared("Raven");
  player.AverageCommendations = 12;
  const std::string line = RowText(player);
  EXPECT_EQ(line, "Raven               07  12  05  12  " + kTotals + "  01");
  EXPECT_EQ(line.substr(36, 38), kTotals);  // column 37
  EXPECT_EQ(line.substr(76, 2), "01");      // columns 77-78
}

TEST(PlayerRowTest, GamesReachingPastColumn76PutTheRankOnANewLine) {
  PlayerRecord player = Prepared("Raven");
  player.AverageCommendations = 12345;  // the Games text then ends in column 77
  EXPECT_EQ(RowText(player), "Raven               07  12  05  12345  " + kTotals + "\r\n" +
                                 std::string(76, ' ') + "01");
}

struct TwoDigitCase {
  float value;
  std::string text;
};

void PrintTo(const TwoDigitCase& c, std::ostream* out) { *out << c.value; }

class PlayerRowNumberTest : public ::testing::TestWithParam<TwoDigitCase> {};

TEST_P(PlayerRowNumberTest, LastTurnAveragesAndRankShowTwoDigits) {
  const TwoDigitCase& c = GetParam();
  PlayerRecord player = Prepared("Kestrel");
  player.DaysSinceTurn = c.value;
  EXPECT_EQ(RowText(player).substr(20, 2), c.text) << "LT";
  player = Prepared("Kestrel");
  player.AverageArmies = c.value;
  EXPECT_EQ(RowText(player).substr(24, 2), c.text) << "AA";
  player = Prepared("Kestrel");
  player.AverageCountries = c.value;
  EXPECT_EQ(RowText(player).substr(28, 2), c.text) << "AC";
  player = Prepared("Kestrel");
  player.Rank = c.value;
  EXPECT_EQ(RowText(player).substr(76), c.text) << "Rank";
}

INSTANTIATE_TEST_SUITE_P(Cases, PlayerRowNumberTest,
                         ::testing::Values(TwoDigitCase{123, "23"}, TwoDigitCase{7, "07"},
                                           TwoDigitCase{0, "00"}, TwoDigitCase{-3, "-3"},
                                           TwoDigitCase{-1, "-1"}, TwoDigitCase{100, "00"},
                                           TwoDigitCase{99, "99"}));

TEST(PlayerRowTest, DetailedListOfTwoGamesLeavesBlanksUpToColumn76) {
  PlayerRecord player = Prepared("Mongoose");
  player.GamesText = "05(A) 23(A) ";
  const std::string line = RowText(player);
  EXPECT_EQ(line, "Mongoose            07  12  05  3  05(A) 23(A) " + std::string(29, ' ') + "01");
  EXPECT_EQ(line.substr(47, 29), std::string(29, ' '));  // columns 48-76
}

TEST(PlayerRowTest, EmptyNameAndEmptyGamesLeaveTheirCellsBlank) {
  PlayerRecord player;
  EXPECT_EQ(RowText(player),
            std::string(20, ' ') + "00  00  00  0  " + std::string(41, ' ') + "00");
}

std::vector<std::string> HeadingLines() {
  return {
      "                          P l a y e r s    T a b l e                           ",
      std::string(79, ' '),
      "     Player         LT  AA  AC  C  Games: N=Needs A=Active W=Won E=Elim'd  Rank",
      "------------------  --  --  --  -  --------------------------------------  ----",
  };
}

std::vector<std::string> ClosingLines() {
  return {
      Cp437("───────┬──────────────────────────────────┬────────────────────────────────────"),
      Cp437("Legend │ LT = Last Turn (days ago)        │ AA = Average Armies                "),
      Cp437("       │ AC = Average Countries           │  C = Average Commandations         "),
      Cp437("───────┼──────────────────────────────────┴────────────────────────────────────"),
      Cp437("Notes  │ 1. The AA, AC, and C statistics reflect only (A) [active] games.      "),
      Cp437("═══════╧═══════════════════════════════════════════════════════════════════════"),
      "  The latest OFSTSxxx.ZIP can be downloaded from Feud Hall BBS at 555-0142.    ",
      Cp437("═══════════════════════════════════════════════════════════════════════════════"),
  };
}

// A player whose prepared key is armies + countries x 1.5 (no winners file
// entry), seen in `active` active games.
void AddPlayer(PlayerRoster& roster, const std::string& name, float armies, float countries,
               float active = 1) {
  PlayerRecord& player = roster.FindOrAdd(name, 4);
  player.ActiveGames = active;
  player.AveragedGames = active;
  player.ArmiesTotal = armies * active;
  player.CountriesTotal = countries * active;
}

TableRun RunPlayersTable(PlayerRoster roster, const RunOptions& options,
                         const std::string& winners = "") {
  ScratchDirectory dir;
  if (!winners.empty()) dir.WriteFile("WINNERS.ORB", winners);
  DiskDirectory directory(dir.Path());
  FakeClock clock(12, 23, 2026, kFourteenHoursFiveNine);
  StringSink sink;
  Console console(sink);
  StringReportOutput output;
  ColumnWriter writer(output);
  Progress progress(console, clock, options.Quiet);
  const PlayerTableOrder ranking =
      RankPlayers(roster, directory, WinnersReading{}, options, progress);
  WritePlayersTable(roster, ranking.RankOrder, writer);
  return {output.text, sink.text, clock.Sleeps(),
          static_cast<int>(std::floor(clock.Seconds()) - kFourteenHoursFiveNine)};
}

RunOptions Quiet() {
  RunOptions options;
  options.Quiet = true;
  return options;
}

TEST(PlayersTableTest, WithoutPlayersTheHeadingIsFollowedByTheLegend) {
  const TableRun run = RunPlayersTable(PlayerRoster{}, RunOptions{});
  std::vector<std::string> expected = HeadingLines();
  for (const std::string& line : ClosingLines()) expected.push_back(line);
  EXPECT_EQ(Lines(run.report), expected);
  EXPECT_EQ(run.console, "");
  EXPECT_EQ(run.sleeps, 0);
  EXPECT_EQ(run.secondsPassed, 0);
}

TEST(PlayersTableTest, FixedLinesAre79CharactersWithTheirJunctions) {
  PlayerRoster roster;
  AddPlayer(roster, "Zorro", 3, 2);
  const std::vector<std::string> lines = Lines(RunPlayersTable(roster, Quiet()).report);
  ASSERT_EQ(lines.size(), 4u + 1u + 8u);
  for (size_t i : {0, 1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12}) {
    EXPECT_EQ(lines[i].size(), 79u) << i;
  }
  auto byte = [&lines](size_t line, size_t column) {
    return static_cast<unsigned char>(lines[line][column - 1]);
  };
  auto count = [&lines](size_t line, unsigned char c) {
    return std::count(lines[line].begin(), lines[line].end(), static_cast<char>(c));
  };
  EXPECT_EQ(byte(5, 8), 194);
  EXPECT_EQ(byte(5, 43), 194);
  EXPECT_EQ(count(5, 196), 77);
  EXPECT_EQ(byte(6, 8), 179);
  EXPECT_EQ(byte(6, 43), 179);
  EXPECT_EQ(byte(7, 8), 179);
  EXPECT_EQ(byte(7, 43), 179);
  EXPECT_EQ(byte(8, 8), 197);
  EXPECT_EQ(byte(8, 43), 193);
  EXPECT_EQ(count(8, 196), 77);
  EXPECT_EQ(byte(9, 8), 179);
  EXPECT_EQ(byte(10, 8), 207);
  EXPECT_EQ(count(10, 205), 78);
  EXPECT_EQ(count(12, 205), 79);
}

TEST(PlayersTableTest, RowsFollowTheOrderOfTheKeys) {
  PlayerRoster roster;
  AddPlayer(roster, "Anna Bell", 10, 0);  // key 10
  AddPlayer(roster, "Kestrel", 4, 4);     // key 10
  AddPlayer(roster, "Otto Kranz", 5, 0);  // key 5
  const std::vector<std::string> lines = Lines(RunPlayersTable(roster, Quiet()).report);
  ASSERT_EQ(lines.size(), 4u + 3u + 8u);
  EXPECT_EQ(lines[4],
            "Kestrel             04  04  04  0  Totals:  00(N)   01(A)   00(W)   00(E)   00");
  EXPECT_EQ(lines[5],
            "Anna Bell           04  10  00  0  Totals:  00(N)   01(A)   00(W)   00(E)   00");
  EXPECT_EQ(lines[6],
            "Otto Kranz          04  05  00  0  Totals:  00(N)   01(A)   00(W)   00(E)   00");
  EXPECT_EQ(lines[7], ClosingLines()[0]);
}

TEST(PlayersTableTest, RanksComeFromTheWinnersFileAndWeighMost) {
  PlayerRoster roster;
  AddPlayer(roster, "Anna Bell", 900, 40);
  AddPlayer(roster, "Zorro", 1, 0);
  AddPlayer(roster, "Raven", 50, 2);
  const std::vector<std::string> lines =
      Lines(RunPlayersTable(roster, Quiet(), "3\r\nZorro\r\n1\r\nRaven\r\n").report);
  ASSERT_EQ(lines.size(), 4u + 3u + 8u);
  EXPECT_EQ(lines[4].substr(0, 5), "Zorro");
  EXPECT_EQ(lines[4].substr(76), "03");
  EXPECT_EQ(lines[5].substr(0, 5), "Raven");
  EXPECT_EQ(lines[5].substr(76), "01");
  EXPECT_EQ(lines[6].substr(0, 9), "Anna Bell");
  EXPECT_EQ(lines[6].substr(24, 6), "00  40");  // 900 shows its last two digits
  EXPECT_EQ(lines[6].substr(76), "00");
}

TEST(PlayersTableTest, DetailedShowsTheGameListInsteadOfTotals) {
  PlayerRoster roster;
  AddPlayer(roster, "Mongoose", 20, 10);
  roster.Player(1).GamesText = "05(A) 23(A) ";
  RunOptions detailed = Quiet();
  detailed.Detailed = true;
  const std::vector<std::string> lines = Lines(RunPlayersTable(roster, detailed).report);
  EXPECT_EQ(lines[4],
            "Mongoose            04  20  10  0  05(A) 23(A) " + std::string(29, ' ') + "00");
}

TEST(PlayersTableTest, ShowsInitialsPacedOnePerClockSecondUnlessQuiet) {
  PlayerRoster roster;
  AddPlayer(roster, "Zorro", 1, 1);
  AddPlayer(roster, "Anna Bell", 2, 2);
  AddPlayer(roster, "Kai Novak Jr", 3, 3);
  const TableRun paced = RunPlayersTable(roster, RunOptions{});
  EXPECT_EQ(paced.console, "\n\n══> Generating the PLAYERS table:  Zo AB KNJ ");
  EXPECT_GE(paced.sleeps, 3);
  EXPECT_EQ(paced.secondsPassed, 3);
  const TableRun quiet = RunPlayersTable(roster, Quiet());
  EXPECT_EQ(quiet.console, "");
  EXPECT_EQ(quiet.sleeps, 0);
  EXPECT_EQ(quiet.secondsPassed, 0);
  EXPECT_EQ(quiet.report, paced.report);
}

TEST(PlayersTableTest, ConsoleInitialsWrapAtColumn76UnderTheFirstInitials) {
  // Two-letter initials take three columns: after 13 of them the cursor is in
  // column 75, so the 14th still fits; after the 14th it is in column 78.
  PlayerRoster roster;
  std::string expected = "\n\n══> Generating the PLAYERS table:  ";
  for (int i = 0; i < 30; ++i) {
    std::string name = std::string(1, static_cast<char>('A' + i % 26)) +
                       static_cast<char>('a' + i / 26) + " Player";
    AddPlayer(roster, name, 1, 1);
    if (i == 14 || i == 28) expected += "\n" + std::string(35, ' ');
    expected += name.substr(0, 1) + "P ";
  }
  const TableRun run = RunPlayersTable(roster, RunOptions{});
  EXPECT_EQ(run.console, expected);
  EXPECT_GE(run.sleeps, 30);
  EXPECT_EQ(run.secondsPassed, 30);
}

TEST(PlayersTableTest, ConsoleWrapCountsTheWidthOfEachItem) {
  // Three-letter initials take four columns: the cursor reaches column 76
  // after ten of them.
  PlayerRoster roster;
  std::string expected = "\n\n══> Generating the PLAYERS table:  ";
  for (int i = 0; i < 12; ++i) {
    std::string name = std::string("Ann Bo C") + static_cast<char>('a' + i);
    AddPlayer(roster, name, 1, 1);
    if (i == 10) expected += "\n" + std::string(35, ' ');
    expected += "ABC ";
  }
  EXPECT_EQ(RunPlayersTable(roster, RunOptions{}).console, expected);
}

}  // namespace
}  // namespace ofstats
