// Whole runs through the program's entry, with a fake clock, a scratch game
// directory and consoles that keep what they are shown.
#include "run/run.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "files/system_directory.h"
#include "games/game_file_reader.h"
#include "support/fake_clock.h"
#include "support/fake_system_files.h"
#include "support/game_file_builder.h"
#include "support/memory_directory.h"
#include "support/scratch_directory.h"
#include "support/whole_run.h"

namespace ofstats {
namespace {

using testing::FakeClock;
using testing::FakeSystemFiles;
using testing::GameFileBuilder;
using testing::RunRecord;
using testing::RunWholeOnDisk;
using testing::ScratchDirectory;

// A well-formed game file: an active game in which slot 1 owns every country.
std::string ActiveGameFile(const std::string& player) {
  GameFileBuilder game;
  game.secondLine = "0";
  game.commandSets = "2";
  for (int s = 1; s <= 6; ++s)
    game.Slot(s) = {s == 1 ? player : "NONE", "T", "15000", {"1", "2", "3"}};
  for (int k = 1; k <= 42; ++k) game.Own(k, "5", "1");
  return game.Bytes();
}

const std::string kBanner =
    "                                ╔══════════╗\n"
    "                                ║ OF-STATS ║\n"
    "                                ╚══════════╝\n"
    "\n"
    "┌─────────────────────────╥─────────╥──────────╥─────────────────────────────┐\n"
    "│ Orbis Feud Status Table ║  v1.10  ║ Freeware ║ by the OF-STATS authors     │\n"
    "└─────────────────────────╨─────────╨──────────╨─────────────────────────────┘\n"
    "\n";

const std::string kDirectoryError =
    "══> Error: The conspicuous absence of ORB.EXE in this subdiretory suggests\n"
    "           that you are not currently logged to the Orbis Feud subdirectory.\n"
    "           Please rectify this situation and re-invoke OF-STATS.\n"
    "\n"
    "\n";

const std::string kCompletion =
    "\n"
    "\n"
    "══> Processing complete!\n"
    "\n"
    "╔═════════════════════════════════════════════════════════════════════════════╗\n"
    "║ The latest OFSTSxxx.ZIP can be downloaded from Feud Hall BBS at 555-0142.   ║\n"
    "╚═════════════════════════════════════════════════════════════════════════════╝\n";

TEST(RunTest, TheBannersInfoBoxIs78CharactersWide) {
  ScratchDirectory dir;
  FakeClock clock(12, 23, 2026, 50000);
  const std::string output = RunWholeOnDisk(dir.Path(), {}, clock).Output;
  const size_t box = output.find("┌");
  ASSERT_NE(box, std::string::npos) << output;
  // The three lines from the box's top corner on, counted by characters.
  size_t start = box;
  for (int line = 1; line <= 3; ++line) {
    const size_t end = output.find('\n', start);
    ASSERT_NE(end, std::string::npos);
    size_t characters = 0;
    for (size_t i = start; i < end; ++i)
      characters += (static_cast<unsigned char>(output[i]) & 0xC0) != 0x80;
    EXPECT_EQ(characters, 78u) << output.substr(start, end - start);
    start = end + 1;
  }
}

TEST(RunTest, RefusesToRunWithoutTheGameProgram) {
  for (bool quiet : {false, true}) {
    ScratchDirectory dir;
    dir.WriteFile("ORB01.DAT", ActiveGameFile("Zorro"));
    FakeClock clock(12, 23, 2026, 50000);
    RunRecord result = RunWholeOnDisk(
        dir.Path(), quiet ? std::vector<std::string>{"quiet"} : std::vector<std::string>{}, clock);
    EXPECT_EQ(result.Status, 0);
    EXPECT_EQ(result.Errors, kDirectoryError);
    EXPECT_EQ(result.Output, quiet ? "" : kBanner);
    EXPECT_FALSE(dir.Exists("OF-STATS"));
    EXPECT_EQ(clock.Sleeps(), 0);
  }
}

TEST(RunTest, RefusalLeavesAnEarlierReportAlone) {
  ScratchDirectory dir;
  dir.WriteFile("OF-STATS", "earlier");
  FakeClock clock(12, 23, 2026, 50000);
  RunRecord result = RunWholeOnDisk(dir.Path(), {"DETAILED"}, clock);
  EXPECT_EQ(result.Status, 0);
  EXPECT_EQ(result.Output,
            kBanner + "══> Command-line parameter keywords recognized:  DETAILED \n\n");
  EXPECT_EQ(dir.ReadFile("OF-STATS"), "earlier");
}

TEST(RunTest, ClearsTheScreenOnlyOnASmartTerminal) {
  ScratchDirectory dir;
  FakeClock clock(12, 23, 2026, 50000);
  EXPECT_EQ(RunWholeOnDisk(dir.Path(), {"QUIET"}, clock, true).Output, "\x1b[H\x1b[2J");
  EXPECT_EQ(RunWholeOnDisk(dir.Path(), {"QUIET"}, clock, false).Output, "");
}

TEST(RunTest, HelpAndVersionTouchNothing) {
  ScratchDirectory dir;  // no ORB.EXE: neither looks for it
  FakeClock clock(12, 23, 2026, 50000);
  RunRecord version = RunWholeOnDisk(dir.Path(), {"--version"}, clock, true);
  EXPECT_EQ(version.Status, 0);
  EXPECT_EQ(version.Output, "OF-STATS 1.10\n");
  EXPECT_EQ(version.Errors, "");
  RunRecord help = RunWholeOnDisk(dir.Path(), {"--help"}, clock, true);
  EXPECT_EQ(help.Status, 0);
  EXPECT_EQ(help.Output.rfind("Usage: of-stats [OPTION]... [DETAILED] [QUIET]\n", 0), 0u);
  EXPECT_EQ(help.Errors, "");
  EXPECT_EQ(dir.Listing(), "");
  // Only the whole command text counts: with another word it is no option.
  RunRecord mixed = RunWholeOnDisk(dir.Path(), {"--version", "QUIET"}, clock);
  EXPECT_EQ(mixed.Errors, kDirectoryError);
}

TEST(RunTest, ShowsEachPhaseOfAWholeRun) {
  ScratchDirectory dir;
  dir.WriteFile("ORB.EXE", "");
  dir.WriteFile("ORB03.DAT", ActiveGameFile("Zorro"));
  dir.WriteFile("ORB12.DAT", ActiveGameFile("Anna Bell"));
  FakeClock clock(12, 23, 2026, 50000.25);
  RunRecord result = RunWholeOnDisk(dir.Path(), {}, clock);
  EXPECT_EQ(result.Status, 0);
  EXPECT_EQ(result.Errors, "");
  EXPECT_EQ(result.Output, kBanner +
                               "══> Processing ORBxx.DAT files:  3 12 \n"
                               "\n"
                               "══> Generating the GAMES table:  3 12 \n"
                               "\n"
                               "══> Generating the PLAYERS table:  Zo AB " +
                               kCompletion);
  // One clock second for each game row and each player.
  EXPECT_GE(clock.Sleeps(), 4);
  EXPECT_LE(clock.Sleeps(), 8);
  EXPECT_GE(clock.Seconds(), 50004.0);
  EXPECT_LT(clock.Seconds(), 50005.0);
  EXPECT_EQ(dir.Listing(), "OF-STATS\nORB.EXE\nORB03.DAT\nORB12.DAT\n");
}

TEST(RunTest, WrapsTheProgressOfFiftyGames) {
  ScratchDirectory dir;
  dir.WriteFile("ORB.EXE", "");
  for (int g = 1; g <= 50; ++g) dir.WriteFile(GameFileName(g), ActiveGameFile("Zorro"));
  FakeClock clock(12, 23, 2026, 50000);
  RunRecord result = RunWholeOnDisk(dir.Path(), {}, clock);
  ASSERT_EQ(result.Status, 0);
  const std::string indent(33, ' ');
  const std::string numbers = "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 \n" + indent +
                              "18 19 20 21 22 23 24 25 26 27 28 29 30 31 \n" + indent +
                              "32 33 34 35 36 37 38 39 40 41 42 43 44 45 \n" + indent +
                              "46 47 48 49 50 ";
  EXPECT_NE(result.Output.find("══> Processing ORBxx.DAT files:  " + numbers + "\n\n"),
            std::string::npos);
  EXPECT_NE(result.Output.find("══> Generating the GAMES table:  " + numbers + "\n\n"),
            std::string::npos);
}

TEST(RunTest, QuietWritesTheSameReportWithoutConsoleOrPacing) {
  ScratchDirectory loud, quiet;
  for (auto* dir : {&loud, &quiet}) {
    dir->WriteFile("ORB.EXE", "");
    dir->WriteFile("ORB07.DAT", ActiveGameFile("Zorro"));
  }
  FakeClock loudClock(12, 23, 2026, 50000), quietClock(12, 23, 2026, 50000);
  ASSERT_EQ(RunWholeOnDisk(loud.Path(), {}, loudClock).Status, 0);
  RunRecord result = RunWholeOnDisk(quiet.Path(), {"Quiet"}, quietClock);
  ASSERT_EQ(result.Status, 0);
  EXPECT_EQ(result.Output, "");
  EXPECT_EQ(quietClock.Sleeps(), 0);
  EXPECT_EQ(loud.ReadFile("OF-STATS"), quiet.ReadFile("OF-STATS"));
}

TEST(RunTest, ErrorStopEndsTheProgressLineAndKeepsTheReport) {
  ScratchDirectory dir;
  dir.WriteFile("ORB.EXE", "");
  dir.WriteFile("OF-STATS", "earlier report");
  dir.WriteFile("ORB02.DAT", ActiveGameFile("Zorro"));
  std::string shortFile = ActiveGameFile("Zorro");
  shortFile.resize(shortFile.size() - 3);  // the last owner line goes
  dir.WriteFile("ORB04.DAT", shortFile);
  FakeClock clock(12, 23, 2026, 50000);
  RunRecord result = RunWholeOnDisk(dir.Path(), {}, clock);
  EXPECT_EQ(result.Status, 1);
  EXPECT_EQ(result.Output, kBanner + "══> Processing ORBxx.DAT files:  2 4 \n");
  EXPECT_EQ(result.Errors,
            "══> Error: ORB04.DAT, line 123: the file ends after 122 lines; a game file "
            "holds 123 lines.\n");
  EXPECT_EQ(dir.ReadFile("OF-STATS"), "earlier report");
  EXPECT_EQ(dir.Listing(), "OF-STATS\nORB.EXE\nORB02.DAT\nORB04.DAT\n");
}

// A winners file that the game wrote a moment before the run looks at it:
// the run waits for it and says so on a line of its own, after the first
// player's initials; with a single player the completion follows that line
// with the one empty line it always has. Apart from the notice's line the
// console reads as it does without the waiting.
TEST(RunTest, TheWaitingNoticeAddsOnlyItsOwnLine) {
  for (const bool recent : {false, true}) {
    SCOPED_TRACE(recent ? "written a moment ago" : "settled long ago");
    testing::MemoryDirectory dir;
    dir.Files["ORB.EXE"] = "";
    dir.Files["ORB03.DAT"] = ActiveGameFile("Zorro");
    dir.Files["WINNERS.ORB"] = "1\r\nZorro\r\n";
    FakeClock clock(12, 23, 2026, 50000);
    std::optional<int64_t> written;
    dir.Stamps = [&](const std::string& name) {
      const uint64_t size = dir.Files.at(name).size();
      if (name != "WINNERS.ORB" || !recent) return FileStamp{size, 0};
      // Half a second before the run first looks at it.
      if (!written) written = clock.UtcNanoseconds() - 500000000;
      return FileStamp{size, *written};
    };
    RunRecord result = testing::RunWhole(dir, {}, clock);
    EXPECT_EQ(result.Status, 0);
    EXPECT_EQ(result.Errors, "");
    EXPECT_EQ(
        result.Output,
        kBanner +
            "══> Processing ORBxx.DAT files:  3 \n"
            "\n"
            "══> Generating the GAMES table:  3 \n"
            "\n"
            "══> Generating the PLAYERS table:  Zo " +
            (recent ? "\n══> Waiting for WINNERS.ORB to settle (the game is writing it)" : "") +
            kCompletion);
  }
}

// ORB.EXE, a game file or the winners file that exists but cannot be
// opened (the user may not, too many files are open, the disk fails) does
// not count as missing: the run is the error stop that names it, and the
// earlier report and the folder stay as they were, whether the report's
// temporary file existed at the time (the winners file) or not yet.
TEST(RunTest, AFileThatCannotBeOpenedIsAnErrorStopThatLeavesNothingBehind) {
  const Failure failures[] = {{FailureKind::Permission, "Permission denied"},
                              {FailureKind::TooManyOpenFiles, "Too many open files"},
                              {FailureKind::InputOutput, "Input/output error"}};
  for (const std::string name : {"ORB.EXE", "ORB07.DAT", "WINNERS.ORB"}) {
    for (const Failure& failure : failures) {
      SCOPED_TRACE(name + ": " + failure.Why);
      FakeSystemFiles files;
      files.Entries["games/ORB.EXE"] = {FileKind::Regular, "", {}};
      files.Entries["games/ORB07.DAT"] = {FileKind::Regular, ActiveGameFile("Zorro"), {}};
      files.Entries["games/WINNERS.ORB"] = {FileKind::Regular, "1\r\nZorro\r\n", {}};
      files.Entries["games/OF-STATS"] = {FileKind::Regular, "old", {}};
      const auto before = files.Entries;
      files.Unopenable["games/" + name] = failure;
      SystemDirectory directory(files, "games");
      RunRecord run = testing::RunWhole(directory, {"QUIET"});
      EXPECT_EQ(run.Status, 1);
      EXPECT_EQ(run.Errors,
                "══> Error: The file " + name + " cannot be opened (" + failure.Why + ").\n");
      ASSERT_EQ(files.Entries.size(), before.size());
      for (const auto& [path, entry] : before) EXPECT_EQ(files.Entries.at(path).Bytes, entry.Bytes);
    }
  }
}

}  // namespace
}  // namespace ofstats
