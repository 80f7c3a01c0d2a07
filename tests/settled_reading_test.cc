// Reading files that the game may be writing: a file changed within the last
// two seconds is left to settle, one that changes while it is read is read
// again, one held open by another program is waited for, and all waiting of
// a run stays within its budget. The clock is a fake one, so nothing here
// sleeps.
#include "files/settled_reading.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/console.h"
#include "common/error_stop.h"
#include "files/system_directory.h"
#include "games/game_file_reader.h"
#include "ranking/winners_file.h"
#include "support/fake_clock.h"
#include "support/fake_system_files.h"
#include "support/game_file_builder.h"
#include "support/memory_directory.h"
#include "support/string_sink.h"

namespace ofstats {
namespace {

using testing::FakeClock;
using testing::FakeSystemFiles;
using testing::FileCall;
using testing::GameFileOf;
using testing::MemoryDirectory;
using testing::StringSink;

constexpr int64_t kSecond = 1000000000;
const std::string kPhase = "\u2550\u2550> ";
const std::string kGamesMessage = kPhase + "Processing ORBxx.DAT files:  ";

std::string Notice(const std::string& name) {
  return kPhase + "Waiting for " + name + " to settle (the game is writing it)\n";
}

// The first `lines` lines of a game file: what a reader finds while the game
// rewrites it.
std::string Torn(const std::string& bytes, int lines) {
  size_t end = 0;
  for (int line = 0; line < lines; ++line) end = bytes.find("\r\n", end) + 2;
  return bytes.substr(0, end);
}

// A run's game directory in memory, its files stamped as the test says,
// read through the waiting that a run does.
class SettledReadingTest : public ::testing::Test {
 protected:
  SettledReadingTest() {
    files_.Stamps = [this](const std::string& name) {
      auto stamp = stamps_.find(name);
      if (stamp != stamps_.end()) return stamp->second;
      return FileStamp{files_.Files.at(name).size(), 0};
    };
  }

  int64_t Now() { return clock_.UtcNanoseconds(); }
  // Gives `name` its bytes, modified `age` seconds ago (negative: in the
  // future).
  void Put(const std::string& name, const std::string& bytes, double age) {
    files_.Files[name] = bytes;
    stamps_[name] = {bytes.size(), Now() - static_cast<int64_t>(age * kSecond)};
  }
  GameTable ReadGames(bool quiet = false) {
    Progress progress(console_, clock_, quiet);
    SettlingDirectory directory(files_, clock_, progress);
    GameTable table = ReadAllGames(directory, clock_, progress);
    waited_ = directory.Waited();
    return table;
  }
  std::vector<int> GamesRead(const GameTable& table) {
    std::vector<int> numbers;
    for (const GameStateAndSlots& game : table.Games) numbers.push_back(game.GameNumber);
    return numbers;
  }

  FakeClock clock_{6, 15, 2024, 12 * 3600.0};
  MemoryDirectory files_;
  std::map<std::string, FileStamp> stamps_;
  StringSink sink_;
  Console console_{sink_};
  double waited_ = 0;
  const std::string game_ = GameFileOf({"Zorro", "Raven"});
};

// How long a file is left to settle, by the age of its modification time.
TEST_F(SettledReadingTest, AFileChangedWithinTwoSecondsWaitsUntilItHasSettled) {
  struct Case {
    double Age;
    double Wait;
  };
  const Case cases[] = {
      {0, 2},     {0.5, 1.5}, {1.999, 0.001}, {2, 0}, {3600, 0},  // copied with its times kept
      {-0.5, 0},   // in the future: no writer is told of
      {-3600, 0},  //
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Age);
    const double sleptBefore = clock_.Slept();
    files_.Openings.clear();
    Put("ORB07.DAT", game_, c.Age);
    EXPECT_EQ(GamesRead(ReadGames()), std::vector<int>{7});
    EXPECT_NEAR(clock_.Slept() - sleptBefore, c.Wait, 1e-6);
    EXPECT_EQ(files_.Openings["ORB07.DAT"], 1);
  }
}

// A file that goes on changing while it is waited for is waited for until
// two seconds after its last change.
TEST_F(SettledReadingTest, AFileThatChangesWhileWaitedForWaitsForItsLastChange) {
  Put("ORB07.DAT", game_, 0);
  int changes = 0;
  files_.Stamps = [&](const std::string& name) {
    // The writer touches the file every 1.5 seconds, three times.
    const int64_t start = stamps_[name].ModifiedNanoseconds;
    const int64_t elapsed = Now() - start;
    changes = static_cast<int>(std::min<int64_t>(elapsed / (kSecond * 3 / 2), 3));
    return FileStamp{game_.size(), start + changes * (kSecond * 3 / 2)};
  };
  EXPECT_EQ(GamesRead(ReadGames()), std::vector<int>{7});
  EXPECT_EQ(changes, 3);
  EXPECT_NEAR(clock_.Slept(), 4.5 + 2, 1e-6);
}

// A game file that the game rewrites while it is read is read again once it
// has settled, whether the torn reading passed its checks or not; only what
// it holds once settled counts, and a settled file that fails them is the
// error stop it always was.
TEST_F(SettledReadingTest, AFileThatChangesWhileReadIsReadAgainOnceSettled) {
  struct Case {
    std::string Torn;     // what the first reading finds
    std::string Settled;  // what the file holds once the game is done
    std::string Error;    // the error stop, if any
  };
  const std::string other = GameFileOf({"Falcon"});
  const Case cases[] = {
      {"", game_, ""},
      {Torn(game_, 35), game_, ""},
      {other, game_, ""},
      {"", Torn(game_, 35),
       "ORB07.DAT, line 36: the file ends after 35 lines; a game file holds 123 lines."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Settled.size());
    files_.Openings.clear();
    Put("ORB07.DAT", c.Torn, 60);
    files_.WhileReading = [&](const std::string& name) {
      // The game writes meanwhile.
      if (files_.Openings[name] == 1) stamps_[name] = {c.Settled.size(), Now()};
    };
    files_.BeforeOpening = [&](const std::string& name) {
      if (files_.Openings[name] == 1) files_.Files[name] = c.Settled;
    };
    const double sleptBefore = clock_.Slept();
    if (c.Error.empty()) {
      GameTable table = ReadGames();
      ASSERT_EQ(GamesRead(table), std::vector<int>{7});
      EXPECT_EQ(table.Games[0].Slots[1].PlayerName, "Zorro");
      EXPECT_EQ(table.Games[0].Slots[2].PlayerName, "Raven");
    } else {
      try {
        ReadGames();
        ADD_FAILURE() << "no error stop";
      } catch (const ErrorStop& stop) {
        EXPECT_EQ(stop.what(), c.Error);
      }
    }
    EXPECT_EQ(files_.Openings["ORB07.DAT"], 2);
    // A settled file that fails is looked at once more before it stops.
    EXPECT_NEAR(clock_.Slept() - sleptBefore, c.Error.empty() ? 2 : 2 + kLookAgainSeconds, 1e-6);
  }
}

// The system may show a file that the game is emptying with its new size
// before its new time: a reading that fails, or finds the file empty, looks
// at it again a moment later.
TEST_F(SettledReadingTest, AFileEmptiedUnderItsOldTimeIsLookedAtAgain) {
  for (const std::string name : {"ORB07.DAT", "WINNERS.ORB"}) {
    SCOPED_TRACE(name);
    const std::string settled = name == "WINNERS.ORB" ? "3\r\nZorro\r\n" : game_;
    Put(name, "", 60);
    const double emptiedAt = clock_.Slept();
    const int64_t rewrittenAt = Now();
    files_.Stamps = [&](const std::string& asked) {
      if (clock_.Slept() == emptiedAt) return stamps_.at(asked);  // the old time still
      return FileStamp{settled.size(), rewrittenAt};
    };
    files_.BeforeOpening = [&](const std::string& opened) {
      if (files_.Openings[opened] == 1) files_.Files[opened] = settled;
    };
    Progress progress(console_, clock_, true);
    SettlingDirectory directory(files_, clock_, progress);
    if (name == "WINNERS.ORB") {
      EXPECT_EQ(WinnersFile(directory, {"Zorro"}).LookUpRank("Zorro"), 3);
    } else {
      EXPECT_EQ(GamesRead(ReadAllGames(directory, clock_, progress)), std::vector<int>{7});
    }
    EXPECT_EQ(files_.Openings[name], 2);
    files_.Files.clear();
  }
}

// The winners file too: ranks come from the file as it settled.
TEST_F(SettledReadingTest, AWinnersFileThatChangesWhileReadIsReadAgain) {
  Put("WINNERS.ORB", "", 60);
  files_.WhileReading = [&](const std::string& name) {
    if (files_.Openings[name] == 1) stamps_[name] = {14, Now()};
  };
  files_.BeforeOpening = [&](const std::string& name) {
    if (files_.Openings[name] == 1) files_.Files[name] = "3\r\nZorro\r\n";
  };
  Progress progress(console_, clock_, true);
  SettlingDirectory directory(files_, clock_, progress);
  WinnersFile winners(directory, {"Raven", "Zorro"});
  EXPECT_EQ(winners.LookUpRank("Zorro"), 3);
  EXPECT_EQ(winners.LookUpRank("Raven"), 0);
  EXPECT_EQ(files_.Openings["WINNERS.ORB"], 2);
}

// The budget is the run's: what one file waited is not waited again for the
// next, and once it is spent every file that stands still is taken as it
// reads.
TEST_F(SettledReadingTest, ARunWaitsAtMostTenSecondsForAllItsFiles) {
  Put("ORB01.DAT", game_, 0.5);
  Put("ORB02.DAT", game_, 0);
  Put("ORB03.DAT", game_, 0);
  const int64_t start = Now();
  files_.Stamps = [&](const std::string& name) {
    // ORB02.DAT is written until 9 seconds into the run, then rests.
    if (name == "ORB02.DAT") return FileStamp{game_.size(), std::min(Now(), start + 9 * kSecond)};
    return stamps_.at(name);
  };
  EXPECT_EQ(GamesRead(ReadGames()), (std::vector<int>{1, 2, 3}));
  EXPECT_NEAR(clock_.Slept(), 10, 1e-6);
  EXPECT_NEAR(waited_, 10, 1e-6);
  EXPECT_EQ(sink_.text, kGamesMessage + "\n" + Notice("ORB01.DAT") + std::string(33, ' ') + "1 \n" +
                            Notice("ORB02.DAT") + std::string(33, ' ') + "2 3 ");
}

std::string StillBeingWritten(const std::string& name) {
  return name +
         " is still being written by another program; the run waited 10 seconds for its files "
         "to settle. Nothing was replaced.";
}

// Reads `name` of `files` through the waiting, as a run reads it: a game
// file with the games, the winners file for Zorro's rank. Gives the games
// read, or Zorro's rank.
std::vector<int> ReadAsARunDoes(const std::string& name, Directory& files, Clock& clock) {
  StringSink sink;
  Console console(sink);
  Progress progress(console, clock, true);
  SettlingDirectory directory(files, clock, progress);
  if (name == "WINNERS.ORB") {
    return {static_cast<int>(WinnersFile(directory, {"Zorro"}).LookUpRank("Zorro"))};
  }
  std::vector<int> numbers;
  for (const GameStateAndSlots& game : ReadAllGames(directory, clock, progress).Games) {
    numbers.push_back(game.GameNumber);
  }
  return numbers;
}

// Once the ten seconds are spent, a file that changed while it was last
// watched is being written still: the error stop that names it, whether
// its size, its time or both move. A file that only looks recent and never
// changes is taken as it reads.
TEST(SettledWritingTest, AFileStillChangingWhenTheWaitingEndsIsAnErrorStop) {
  const std::string game = GameFileOf({"Zorro"});
  const std::string winners = "3\r\nZorro\r\n";
  // The stamp of the case's file `t` seconds (by the steady clock) into the
  // run, whose system time started at `start`.
  using Writer = std::function<FileStamp(double t, int64_t start)>;
  const auto at = [](double t) { return static_cast<int64_t>(t * kSecond); };
  struct Case {
    const char* Title;
    std::string Name;
    Writer Stamp;
    bool ClockStandsStill;
    bool Stops;
    double Waited;
  };
  const Case cases[] = {
      {"appended without pause", "WINNERS.ORB",
       [&](double t, int64_t start) {
         return FileStamp{winners.size() + static_cast<uint64_t>(t * 1000), start + at(t)};
       },
       false, true, 10},
      {"touched without pause", "ORB07.DAT",
       [&](double t, int64_t start) {
         return FileStamp{game.size(), start + at(t)};
       },
       false, true, 10},
      {"growing under the time it had", "ORB07.DAT",
       [&](double t, int64_t start) {
         return FileStamp{game.size() + static_cast<uint64_t>(t * 1000), start};
       },
       false, true, 10},
      {"recent by a system clock that stands still", "WINNERS.ORB",
       [&](double, int64_t start) {
         return FileStamp{winners.size(), start - at(1)};
       },
       true, false, 10},
      {"recent by a system clock that stands still", "ORB07.DAT",
       [&](double, int64_t start) {
         return FileStamp{game.size(), start - at(0.5)};
       },
       true, false, 10},
      {"in the future: a clock set back", "ORB07.DAT",
       [&](double, int64_t start) {
         return FileStamp{game.size(), start + at(3600)};
       },
       false, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name + ", " + c.Title);
    FakeClock clock(6, 15, 2024, 12 * 3600.0);
    if (c.ClockStandsStill) clock.Freeze();
    const int64_t start = clock.UtcNanoseconds();
    MemoryDirectory files;
    files.Files[c.Name] = c.Name == "WINNERS.ORB" ? winners : game;
    files.Stamps = [&](const std::string&) { return c.Stamp(clock.SteadySeconds(), start); };
    try {
      const std::vector<int> read = ReadAsARunDoes(c.Name, files, clock);
      EXPECT_FALSE(c.Stops) << "no error stop";
      EXPECT_EQ(read, std::vector<int>{c.Name == "WINNERS.ORB" ? 3 : 7});
    } catch (const ErrorStop& stop) {
      EXPECT_TRUE(c.Stops) << stop.what();
      EXPECT_EQ(stop.what(), StillBeingWritten(c.Name));
    }
    EXPECT_NEAR(clock.SteadySeconds(), c.Waited, 1e-6);
  }
}

// A file read after the budget is spent is watched while it is read: one
// that changes meanwhile is the error stop; one that stands still is taken.
TEST_F(SettledReadingTest, AFileThatChangesWhileReadOnceTheWaitingIsSpentIsAnErrorStop) {
  for (const bool changes : {true, false}) {
    SCOPED_TRACE(changes ? "changes while read" : "stands still");
    files_.Files.clear();
    files_.Openings.clear();
    clock_.Freeze();  // ORB01.DAT looks recent for ever, and spends the budget
    Put("ORB01.DAT", game_, 1);
    Put("ORB07.DAT", game_, 60);
    files_.WhileReading = [&](const std::string& name) {
      if (name == "ORB07.DAT" && changes) stamps_[name].Size += 1;
    };
    try {
      EXPECT_EQ(GamesRead(ReadGames(true)), (std::vector<int>{1, 7}));
      EXPECT_FALSE(changes) << "no error stop";
    } catch (const ErrorStop& stop) {
      EXPECT_TRUE(changes);
      EXPECT_EQ(stop.what(), StillBeingWritten("ORB07.DAT"));
    }
    EXPECT_EQ(files_.Openings["ORB07.DAT"], 1);
  }
}

// Without QUIET the console says once which file is waited for, on a line of
// its own; the numbers go on under the list. Under QUIET it shows nothing.
TEST_F(SettledReadingTest, TheConsoleNamesEachFileWaitedForOnce) {
  for (const bool quiet : {false, true}) {
    SCOPED_TRACE(quiet);
    sink_.text.clear();
    Put("ORB01.DAT", game_, 60);
    Put("ORB07.DAT", "", 0);
    Put("ORB08.DAT", game_, 60);
    files_.Openings.clear();
    files_.WhileReading = [&](const std::string& name) {
      if (name == "ORB07.DAT" && files_.Openings[name] == 1) stamps_[name] = {game_.size(), Now()};
    };
    files_.BeforeOpening = [&](const std::string& name) {
      if (name == "ORB07.DAT" && files_.Openings[name] == 1) files_.Files[name] = game_;
    };
    EXPECT_EQ(GamesRead(ReadGames(quiet)), (std::vector<int>{1, 7, 8}));
    EXPECT_EQ(files_.Openings["ORB07.DAT"], 2);  // waited for twice
    EXPECT_EQ(
        sink_.text,
        quiet ? "" : kGamesMessage + "1 \n" + Notice("ORB07.DAT") + std::string(33, ' ') + "7 8 ");
  }
}

// Files that nothing writes are opened once and never waited for.
TEST_F(SettledReadingTest, SettledFilesAreReadOnceWithoutWaiting) {
  for (int game = 1; game <= 50; game += 7) Put(GameFileName(game), game_, 2);
  EXPECT_EQ(GamesRead(ReadGames()), (std::vector<int>{1, 8, 15, 22, 29, 36, 43, 50}));
  EXPECT_EQ(clock_.Sleeps(), 0);
  for (const auto& [name, count] : files_.Openings) EXPECT_EQ(count, 1) << name;
  EXPECT_EQ(sink_.text, kGamesMessage + "1 8 15 22 29 36 43 50 ");
}

// A file that another program holds open without sharing is tried again
// while the budget lasts; one held for longer is the error stop, with the
// system's words.
TEST(SettledHeldFileTest, AFileHeldOpenIsTriedAgainWithinTheBudget) {
  for (const int heldFor : {1, 4, 1000}) {
    SCOPED_TRACE(heldFor);
    FakeSystemFiles files;
    files.AnyCase = true;
    files.Entries["games/ORB07.DAT"] = {FileKind::Regular, GameFileOf({"Zorro"}), {}};
    for (int call = 1; call <= heldFor; ++call) {
      files.FailAt(FileCall::OpenForReading, call, {FailureKind::SharingViolation, "In use"});
    }
    SystemDirectory system(files, "games");
    FakeClock clock(6, 15, 2024, 12 * 3600.0);
    StringSink sink;
    Console console(sink);
    Progress progress(console, clock, true);
    SettlingDirectory directory(system, clock, progress);
    if (heldFor * kHeldOpenRetrySeconds <= kWaitBudgetSeconds) {
      EXPECT_EQ(ReadAllGames(directory, clock, progress).Games.size(), 1U);
      EXPECT_NEAR(clock.Slept(), heldFor * kHeldOpenRetrySeconds, 1e-6);
    } else {
      try {
        ReadAllGames(directory, clock, progress);
        ADD_FAILURE() << "no error stop";
      } catch (const FileHeldOpen& stop) {
        EXPECT_EQ(std::string(stop.what()), "The file ORB07.DAT cannot be opened (In use).");
      }
      EXPECT_NEAR(clock.Slept(), kWaitBudgetSeconds, 1e-6);
    }
  }
}

}  // namespace
}  // namespace ofstats
