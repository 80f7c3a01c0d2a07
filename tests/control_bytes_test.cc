// Control bytes in a player's name: a whole run in which a name holds ESC,
// BEL, a line feed, NUL and DEL. The report shows each as "?", so nothing a
// game file holds reaches a reader's terminal as a control code and the
// report's lines stay whole; the console shows the code page 437 glyphs;
// the winners file is searched for the name as it stands.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run/run.h"
#include "support/game_file_builder.h"
#include "support/report_text.h"
#include "support/scratch_directory.h"
#include "support/whole_run.h"

namespace ofstats {
namespace {

using testing::RunRecord;
using testing::RunWholeOnDisk;
using testing::ScratchDirectory;
using testing::SharedCountriesGameOf;

// Three words: ESC [ 2 J, then BEL NUL, then LF DEL. Its initials are
// ESC, BEL and LF.
const std::string kControlName("\x1B[2J \x07\0 \n\x7F", 10);
// One word whose initials are NUL and DEL.
const std::string kNulDelName("\0\x7FZ", 3);

TEST(ControlBytesTest, TheReportShowsQuestionMarksAndTheConsoleTheGlyphs) {
  ScratchDirectory dir;
  dir.WriteFile("ORB.EXE", "");
  dir.WriteFile("ORB04.DAT", SharedCountriesGameOf({kControlName, kNulDelName}));
  dir.WriteFile("WINNERS.ORB", "3\r\nSomeone\r\n7\r\n" + kControlName + "\r\n");
  const RunRecord run = RunWholeOnDisk(dir.Path(), {});
  ASSERT_EQ(run.Status, 0) << run.Errors;

  const std::string report = dir.ReadFile(kReportName);
  for (char c = 0; c < 32; ++c) {
    if (c == '\r' || c == '\n') continue;
    EXPECT_EQ(report.find(c), std::string::npos) << "control byte " << int{c};
  }
  EXPECT_EQ(report.find('\x7F'), std::string::npos);
  // Every CR and LF is one of the CR LF line ends.
  const std::vector<std::string> lines = testing::Lines(report);
  bool foundRow = false;
  for (const std::string& line : lines) {
    if (line.compare(0, 10, "?[2J ?? ??") != 0) continue;
    foundRow = true;
    // The rank that WINNERS.ORB gives the name as it stands in the game file.
    EXPECT_EQ(line.substr(line.size() - 2), "07") << line;
  }
  EXPECT_TRUE(foundRow) << report;
  // The Games table shows the name as the leader and in its status text.
  EXPECT_NE(
      report.find("\r\n04  N  K  1       2  2  ?[2J ?? ??          50  50  Losing: ?[2J ?? ??\r\n"),
      std::string::npos)
      << report;

  // The Players progress: ← • ◙ (ESC, BEL, LF) and, for NUL and DEL, a blank
  // and ⌂.
  const std::string players = run.Output.substr(run.Output.find("PLAYERS table:  "));
  EXPECT_NE(players.find("\xE2\x86\x90\xE2\x80\xA2\xE2\x97\x99 "), std::string::npos) << players;
  EXPECT_NE(players.find(" \xE2\x8C\x82 "), std::string::npos) << players;
  for (char c : run.Output) {
    const unsigned char byte = static_cast<unsigned char>(c);
    EXPECT_TRUE(byte == '\n' || (byte >= 32 && byte != 127)) << "console byte " << int{byte};
  }
}

}  // namespace
}  // namespace ofstats
