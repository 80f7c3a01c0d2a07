// Damaged game directories run through the whole program. Whatever a game file
// or the winners file holds, a run either ends with status 0 and a complete
// report, or with status 1, one error message that names the file and the
// line, and an earlier report left as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/settled_reading.h"
#include "run/run.h"
#include "support/fake_clock.h"
#include "support/game_file_builder.h"
#include "support/report_text.h"
#include "support/scratch_directory.h"
#include "support/whole_run.h"

namespace ofstats {
namespace {

using testing::FakeClock;
using testing::GameFileBuilder;
using testing::kClosingLine;
using testing::kErrorMark;
using testing::RunRecord;
using testing::RunWholeOnDisk;
using testing::ScratchDirectory;

constexpr int kLines = 123;
const std::string kReportBeforeBadInput("earlier report\r\n\xCD\x00\xFF\r\n", 21);

// The line numbers of a game file (1-based).
int NameLine(int slot) { return 3 + 6 * (slot - 1); }
int LastTurnLine(int slot) { return NameLine(slot) + 2; }
constexpr int kCommandSetsLine = 39;
int ArmiesLine(int country) { return 40 + 2 * (country - 1); }
int OwnerLine(int country) { return ArmiesLine(country) + 1; }

// The 123 lines of a well-formed active game: three players share the 42
// countries, the other three slots are empty.
std::vector<std::string> GameLines() {
  GameFileBuilder game;
  game.secondLine = "0";
  game.commandSets = "3";
  const char* names[] = {"Zorro", "Anna Bell", "Kestrel", "NONE", "NONE", "NONE"};
  for (int s = 1; s <= 6; ++s) game.Slot(s) = {names[s - 1], "F", "15100.5", {"1", "0", "2"}};
  for (int k = 1; k <= 42; ++k) game.Own(k, std::to_string(2 + k % 4), std::to_string(1 + k % 3));
  return game.Lines();
}

std::string Joined(const std::vector<std::string>& lines, const std::string& end = "\r\n") {
  return GameFileBuilder::Join(lines, end);
}

// A game directory holding ORB.EXE, ORB02.DAT, a winners file and an earlier
// report, run QUIET with a fake clock.
class BadInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.WriteFile("ORB.EXE", "");
    dir_.WriteFile("WINNERS.ORB", "7\r\nZorro\r\n");
    dir_.WriteFile(kReportName, kReportBeforeBadInput);
  }

  RunRecord RunWith(const std::string& gameFile) {
    dir_.WriteFile("ORB02.DAT", gameFile);
    listingBefore_ = dir_.Listing();
    FakeClock clock(6, 15, 2026, 43200.5);
    RunRecord outcome = RunWholeOnDisk(dir_.Path(), {"QUIET"}, clock);
    // QUIET does not pace; only a game file that fails is looked at again
    // a moment later, in case the game was emptying it.
    EXPECT_LE(clock.Slept(), kLookAgainSeconds);
    EXPECT_EQ(outcome.Output, "");
    return outcome;
  }

  // Status 1, one message naming the file and the line, nothing changed.
  void ExpectErrorStopAt(const RunRecord& outcome, int line) {
    EXPECT_EQ(outcome.Status, 1);
    ExpectOneMessage(outcome.Errors);
    EXPECT_NE(outcome.Errors.find("ORB02.DAT, line " + std::to_string(line) + ":"),
              std::string::npos)
        << outcome.Errors;
    EXPECT_EQ(dir_.ReadFile(kReportName), kReportBeforeBadInput);
    EXPECT_EQ(dir_.Listing(), listingBefore_);
  }

  // Status 0, no message, and a whole report in place of the earlier one.
  std::string ExpectCompleteReport(const RunRecord& outcome) {
    EXPECT_EQ(outcome.Status, 0) << outcome.Errors;
    EXPECT_EQ(outcome.Errors, "");
    std::string report = dir_.ReadFile(kReportName);
    EXPECT_NE(report.find("P l a y e r s    T a b l e"), std::string::npos);
    EXPECT_GE(report.size(), kClosingLine.size());
    EXPECT_EQ(report.substr(report.size() - std::min(report.size(), kClosingLine.size())),
              kClosingLine);
    EXPECT_EQ(dir_.Listing(), listingBefore_);
    return report;
  }

  static void ExpectOneMessage(const std::string& errors) {
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors.substr(0, kErrorMark.size()), kErrorMark) << errors;
    EXPECT_EQ(errors.find('\n'), errors.size() - 1) << errors;
  }

  ScratchDirectory dir_;
  std::string listingBefore_;
};

TEST_F(BadInputTest, AWellFormedGameGivesACompleteReport) {
  std::string report = ExpectCompleteReport(RunWith(Joined(GameLines())));
  EXPECT_NE(report.find("\r\nZorro   "), std::string::npos);
}

// A game file cut after each of its lines, and cut in the middle of the
// line after (a last line without a line end still counts as a line).
class TruncatedGameFileTest : public BadInputTest, public ::testing::WithParamInterface<int> {};

TEST_P(TruncatedGameFileTest, StopsNamingTheFileAndTheMissingLine) {
  const int held = GetParam();
  std::vector<std::string> lines = GameLines();
  lines.resize(static_cast<size_t>(held));
  RunRecord cut = RunWith(Joined(lines));
  ExpectErrorStopAt(cut, held + 1);
  EXPECT_NE(
      cut.Errors.find("ends after " + std::to_string(held) + (held == 1 ? " line;" : " lines;")),
      std::string::npos)
      << cut.Errors;
  EXPECT_EQ(cut.Errors.find("line feeds alone"), std::string::npos);

  if (held + 1 < kLines) {
    RunRecord partLine = RunWith(Joined(lines) + GameLines()[static_cast<size_t>(held)]);
    ExpectErrorStopAt(partLine, held + 2);
  }
}

INSTANTIATE_TEST_SUITE_P(EveryLine, TruncatedGameFileTest, ::testing::Range(0, kLines));

TEST_F(BadInputTest, LineFeedsAloneMakeOneLineAndAskForCarriageReturns) {
  RunRecord outcome = RunWith(Joined(GameLines(), "\n"));
  ExpectErrorStopAt(outcome, 2);
  EXPECT_NE(outcome.Errors.find("ends after 1 line;"), std::string::npos);
  EXPECT_NE(outcome.Errors.find("carriage return and line feed"), std::string::npos);
}

TEST_F(BadInputTest, CarriageReturnsAloneEndLinesAsWell) {
  std::string withPairs = ExpectCompleteReport(RunWith(Joined(GameLines())));
  std::string withReturns = ExpectCompleteReport(RunWith(Joined(GameLines(), "\r")));
  EXPECT_EQ(withReturns, withPairs);
}

TEST_F(BadInputTest, AFileOfEmptyLinesIsAGameOfSixNamelessPlayers) {
  // Every value is 0: each country belongs to no slot, and each slot's name
  // is the empty text, which does not mark it empty.
  std::string report = ExpectCompleteReport(RunWith(std::string(kLines, '\r')));
  EXPECT_NE(report.find("\r\n02  N  K  1"), std::string::npos);
}

struct OwnerTextCase {
  const char* Text;
  bool Valid;
};

void PrintTo(const OwnerTextCase& c, std::ostream* out) {
  *out << "owner \"" << c.Text << "\"" << (c.Valid ? ", valid" : ", invalid");
}

class OwnerLineTest : public BadInputTest, public ::testing::WithParamInterface<OwnerTextCase> {};

TEST_P(OwnerLineTest, IsASlotNumberOrStopsTheRun) {
  const int country = 17;
  std::vector<std::string> lines = GameLines();
  lines[OwnerLine(country) - 1] = GetParam().Text;
  RunRecord outcome = RunWith(Joined(lines));
  if (GetParam().Valid) {
    ExpectCompleteReport(outcome);
  } else {
    ExpectErrorStopAt(outcome, OwnerLine(country));
    EXPECT_NE(outcome.Errors.find("country 17"), std::string::npos) << outcome.Errors;
    EXPECT_NE(outcome.Errors.find(std::string("\"") + GetParam().Text + "\""), std::string::npos)
        << outcome.Errors;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Values, OwnerLineTest,
    ::testing::Values(OwnerTextCase{"7", false}, OwnerTextCase{"-1", false},
                      OwnerTextCase{"6.5", true}, OwnerTextCase{"7.5", false},
                      OwnerTextCase{"-0.5", true}, OwnerTextCase{"-0.6", false},
                      OwnerTextCase{"nan", true}, OwnerTextCase{"1e40", false},
                      OwnerTextCase{"1e999", false}, OwnerTextCase{"-1e999", false},
                      OwnerTextCase{"1e-999", true}, OwnerTextCase{"4294967302", false},
                      OwnerTextCase{" 6 ", true}),
    [](const ::testing::TestParamInfo<OwnerTextCase>& param) {
      return "Case" + std::to_string(param.index);
    });

TEST_F(BadInputTest, NulBytesInNamesAndNumbersAreTakenAsTheyStand) {
  std::vector<std::string> lines = GameLines();
  const std::string name("Zo\0rro", 6);
  lines[NameLine(1) - 1] = name;
  lines[LastTurnLine(2) - 1] = std::string("15100\0.9", 8);  // the number ends at the NUL
  lines[ArmiesLine(1) - 1] = std::string(
      "\0"
      "9",
      2);  // no number: 0
  lines[OwnerLine(2) - 1] = std::string(
      "2\0"
      "7",
      3);  // owner 2
  std::string report = ExpectCompleteReport(RunWith(Joined(lines)));
  // The name stands as it is; the report shows its NUL as "?".
  EXPECT_NE(report.find("\r\nZo?rro" + std::string(14, ' ')), std::string::npos);
}

TEST_F(BadInputTest, ANameOf4096CharactersIsWrittenWhole) {
  std::string name(4096, 'x');
  name.front() = 'B';
  name.back() = 'E';
  std::vector<std::string> lines = GameLines();
  lines[NameLine(2) - 1] = name;
  std::string report = ExpectCompleteReport(RunWith(Joined(lines)));
  size_t players = report.find("P l a y e r s");
  ASSERT_NE(players, std::string::npos);
  // A name longer than its column ends the line; the row goes on below.
  EXPECT_NE(report.find("\r\n" + name + "\r\n" + std::string(20, ' '), players), std::string::npos);
}

struct LongLineCase {
  const char* what;
  size_t line;    // 1-based, of the game file
  size_t length;  // of its text
  bool lineFeedsOnly;
};

void PrintTo(const LongLineCase& c, std::ostream* out) { *out << c.what; }

class LongLineTest : public BadInputTest, public ::testing::WithParamInterface<LongLineCase> {};

TEST_P(LongLineTest, ALineOfMoreThan4096CharactersStopsTheRun) {
  const LongLineCase& c = GetParam();
  std::vector<std::string> lines = GameLines();
  lines[c.line - 1] = std::string(c.length, '7');
  const std::string bytes = c.lineFeedsOnly ? Joined(lines, "\n") : Joined(lines);
  RunRecord outcome = RunWith(bytes);
  // With line feeds alone the whole file is its first line.
  const size_t stopLine = c.lineFeedsOnly ? 1 : c.line;
  ExpectErrorStopAt(outcome, static_cast<int>(stopLine));
  EXPECT_NE(outcome.Errors.find("the line is longer than 4096 characters."), std::string::npos)
      << outcome.Errors;
  EXPECT_EQ(outcome.Errors.find("carriage return and line feed") != std::string::npos,
            c.lineFeedsOnly)
      << outcome.Errors;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LongLineTest,
    ::testing::Values(LongLineCase{"a name of 4097 characters", static_cast<size_t>(NameLine(2)),
                                   4097, false},
                      LongLineCase{"a game code of 5 MB", 1, 5 * 1024 * 1024, false},
                      LongLineCase{"the last line, 4097 characters", 123, 4097, false},
                      LongLineCase{"line feeds alone in a long file", 3, 5000, true}));

TEST_F(BadInputTest, InfiniteNumbersEverywhereStillGiveACompleteReport) {
  // Every line read as a number, but the owners, holds a value too large for
  // single precision; armies of both signs make the totals NaN. No
  // conversion of such a value to an integer may take place (the sanitizer
  // build checks that).
  for (const char* huge : {"1e999", "-1e999"}) {
    std::vector<std::string> lines = GameLines();
    lines[0] = huge;
    lines[1] = huge;
    for (int s = 1; s <= 6; ++s) {
      for (int i = 2; i < 6; ++i) lines[static_cast<size_t>(NameLine(s) - 1 + i)] = huge;
    }
    lines[kCommandSetsLine - 1] = huge;
    for (int k = 1; k <= 42; ++k) lines[ArmiesLine(k) - 1] = k % 2 ? "1e999" : "-1e999";
    dir_.WriteFile("WINNERS.ORB", std::string(huge) + "\r\nZorro\r\n");
    ExpectCompleteReport(RunWith(Joined(lines)));
  }
}

TEST_F(BadInputTest, InfiniteNumbersInATeamGameThatNeedsPlayers) {
  // A team game that is still taking players: its votes, its hidden labels
  // and the team lines meet the infinite values.
  std::vector<std::string> lines = GameLines();
  lines[0] = "26";
  for (int s = 1; s <= 3; ++s) {
    for (int i = 2; i < 6; ++i) lines[static_cast<size_t>(NameLine(s) - 1 + i)] = "1e999";
  }
  ExpectCompleteReport(RunWith(Joined(lines)));
  lines[0] = "1105";
  ExpectCompleteReport(RunWith(Joined(lines)));
}

}  // namespace
}  // namespace ofstats
