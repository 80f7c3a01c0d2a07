// The report is replaced whole or not at all: whole runs through the
// program's entry in a scratch game directory whose report cannot be
// replaced (a directory, a read-only file, a directory that cannot be
// written, a lock another run holds or one that is no plain file, a file
// size limit, a signal during the run) or is a symbolic link, or whose
// lock file was left by a run that was killed. After a failure the earlier
// report holds its bytes and no other file is left behind.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "common/console.h"
#include "platform/disk_directory.h"
#include "platform/process_setup.h"
#include "run/run.h"
#include "support/fake_clock.h"
#include "support/game_file_builder.h"
#include "support/report_safety_fixture.h"
#include "support/scratch_directory.h"
#include "support/string_sink.h"
#include "support/whole_run.h"

using ofstats::testing::StringSink;

namespace ofstats {
namespace {

using testing::FakeClock;
using testing::kClosingLine;
using testing::kEarlierReport;
using testing::kErrorMark;
using testing::kLockName;
using testing::RunRecord;
using testing::RunWholeOnDisk;
using testing::ScratchDirectory;
using testing::SharedCountriesGameOf;

// The shared game directory (support/report_safety_fixture.h), with what
// POSIX adds: reading a symbolic link.
class ReportSafetyTest : public testing::ReportSafetyFixture {
 protected:
  std::string ReadLink(const std::string& name) {
    char target[4096];
    ssize_t length = ::readlink(dir_.PathOf(name).c_str(), target, sizeof target);
    return length < 0 ? std::string() : std::string(target, static_cast<size_t>(length));
  }
};

TEST_F(ReportSafetyTest, AReadOnlyReportStopsTheRunBeforeAnythingIsWritten) {
  if (::geteuid() == 0) {
    GTEST_SKIP() << "running as root, for whom every file is writable: a read-only report "
                    "cannot be made";
  }
  WriteEarlierReport();
  ASSERT_EQ(::chmod(dir_.PathOf(kReportName).c_str(), 0444), 0);
  const std::string listing = dir_.Listing();
  ExpectErrorStop(Run(), listing, "OF-STATS is not writable");
  EXPECT_EQ(dir_.ReadFile(kReportName), kEarlierReport);
}

TEST_F(ReportSafetyTest, AReportLinkToADirectoryStopsTheRunAndWritesNothingThere) {
  ASSERT_EQ(::mkdir(dir_.PathOf("reports").c_str(), 0755), 0);
  ASSERT_EQ(::symlink("reports", dir_.PathOf(kReportName).c_str()), 0);
  const std::string listing = dir_.Listing();
  ExpectErrorStop(Run(), listing, "is not a regular file");
  EXPECT_EQ(::rmdir(dir_.PathOf("reports").c_str()), 0) << "something was written in it";
}

TEST_F(ReportSafetyTest, ALinkedReportReplacesTheFileItPointsToAndStaysALink) {
  ASSERT_EQ(::mkdir(dir_.PathOf("reports").c_str(), 0755), 0);
  dir_.WriteFile("reports/current", kEarlierReport);
  ASSERT_EQ(::chmod(dir_.PathOf("reports/current").c_str(), 0640), 0);
  ASSERT_EQ(::symlink("reports/current", dir_.PathOf(kReportName).c_str()), 0);
  const std::string listing = dir_.Listing();

  RunRecord outcome = Run();
  EXPECT_EQ(outcome.Status, 0) << outcome.Errors;
  EXPECT_EQ(ReadLink(kReportName), "reports/current");
  EXPECT_EQ(dir_.ReadFile("reports/current"), ExpectedReport());
  struct stat info {};
  ASSERT_EQ(::stat(dir_.PathOf("reports/current").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  EXPECT_EQ(dir_.Listing(), listing);
  ASSERT_EQ(::unlink(dir_.PathOf("reports/current").c_str()), 0);
  EXPECT_EQ(::rmdir(dir_.PathOf("reports").c_str()), 0) << "a stray file is left beside it";
}

TEST_F(ReportSafetyTest, ADanglingReportLinkGetsItsFileCreatedThroughTheLink) {
  ASSERT_EQ(::mkdir(dir_.PathOf("reports").c_str(), 0755), 0);
  ASSERT_EQ(::symlink("reports/new", dir_.PathOf(kReportName).c_str()), 0);
  const std::string listing = dir_.Listing();

  RunRecord outcome = Run();
  EXPECT_EQ(outcome.Status, 0) << outcome.Errors;
  EXPECT_EQ(ReadLink(kReportName), "reports/new");
  EXPECT_EQ(dir_.ReadFile("reports/new"), ExpectedReport());
  EXPECT_EQ(dir_.Listing(), listing);
}

TEST_F(ReportSafetyTest, ALinkIntoAMissingFolderStopsTheRunNamingTheFolder) {
  ASSERT_EQ(::symlink("gone/report", dir_.PathOf(kReportName).c_str()), 0);
  const std::string listing = dir_.Listing();
  ExpectErrorStop(Run(), listing,
                  "The directory " + dir_.PathOf("gone") +
                      " does not exist, so the report OF-STATS cannot be replaced; nothing is "
                      "written.");
  EXPECT_FALSE(dir_.Exists("gone"));
}

TEST_F(ReportSafetyTest, ALinkThatPointsAtItselfStopsTheRun) {
  ASSERT_EQ(::symlink(kReportName, dir_.PathOf(kReportName).c_str()), 0);
  const std::string listing = dir_.Listing();
  ExpectErrorStop(Run(), listing, "too many symbolic links");
  EXPECT_EQ(ReadLink(kReportName), kReportName);
}

// A lock file that no running process holds, as a run killed by SIGKILL or
// a power cut leaves it: taken over without a word, whatever it holds.
TEST_F(ReportSafetyTest, AStaleLockBesideALinkedReportIsTakenOverSilently) {
  ASSERT_EQ(::mkdir(dir_.PathOf("reports").c_str(), 0755), 0);
  dir_.WriteFile("reports/current", kEarlierReport);
  dir_.WriteFile("reports/current.lock", "left by a killed run");
  ASSERT_EQ(::symlink("reports/current", dir_.PathOf(kReportName).c_str()), 0);
  RunRecord outcome = Run();
  EXPECT_EQ(outcome.Status, 0) << outcome.Errors;
  EXPECT_EQ(outcome.Errors, "");
  EXPECT_EQ(dir_.ReadFile("reports/current"), ExpectedReport());
  EXPECT_FALSE(dir_.Exists("reports/current.lock"));
}

TEST_F(ReportSafetyTest, AFirstReportMadeFromAStaleLockGetsTheModeOfANewFile) {
  dir_.WriteFile(kLockName, "left by a killed run");
  ASSERT_EQ(::chmod(dir_.PathOf(kLockName).c_str(), 0600), 0);
  const mode_t before = ::umask(022);
  RunRecord outcome = Run();
  ::umask(before);
  EXPECT_EQ(outcome.Status, 0) << outcome.Errors;
  struct stat info {};
  ASSERT_EQ(::stat(dir_.PathOf(kReportName).c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0644u);
}

// A lock held as a running OF-STATS holds it: the lock file opened and
// locked with flock. Released when the object goes.
class HeldLock {
 public:
  explicit HeldLock(const std::string& path) : fd_(::open(path.c_str(), O_RDWR | O_CLOEXEC)) {
    locked_ = fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) == 0;
  }
  ~HeldLock() {
    if (fd_ >= 0) ::close(fd_);
  }
  HeldLock(const HeldLock&) = delete;
  HeldLock& operator=(const HeldLock&) = delete;
  bool Locked() const { return locked_; }

 private:
  int fd_;
  bool locked_ = false;
};

TEST_F(ReportSafetyTest, ALockHeldByAnotherRunStopsTheRunAndIsLeftAlone) {
  WriteEarlierReport();
  dir_.WriteFile(kLockName, "being written by another run");
  HeldLock held(dir_.PathOf(kLockName));
  ASSERT_TRUE(held.Locked());
  const std::string listing = dir_.Listing();
  ExpectErrorStop(Run(), listing,
                  "The report OF-STATS cannot be replaced now: " + dir_.PathOf(kLockName) +
                      " is held by another run of OF-STATS; nothing is written.");
  EXPECT_EQ(dir_.ReadFile(kLockName), "being written by another run");
  EXPECT_EQ(dir_.ReadFile(kReportName), kEarlierReport);
}

TEST_F(ReportSafetyTest, AHeldLockBesideALinkedReportIsNamedWhereItLies) {
  ASSERT_EQ(::mkdir(dir_.PathOf("reports").c_str(), 0755), 0);
  dir_.WriteFile("reports/current", kEarlierReport);
  dir_.WriteFile("reports/current.lock", "being written by another run");
  ASSERT_EQ(::symlink("reports/current", dir_.PathOf(kReportName).c_str()), 0);
  HeldLock held(dir_.PathOf("reports/current.lock"));
  ASSERT_TRUE(held.Locked());
  const std::string listing = dir_.Listing();
  ExpectErrorStop(Run(), listing,
                  dir_.PathOf("reports/current.lock") + " is held by another run of OF-STATS");
  EXPECT_EQ(dir_.ReadFile("reports/current.lock"), "being written by another run");
  EXPECT_EQ(dir_.ReadFile("reports/current"), kEarlierReport);
}

TEST_F(ReportSafetyTest, ALockFreedAfterARefusalLetsTheNextRunThrough) {
  dir_.WriteFile(kLockName, "");
  {
    HeldLock held(dir_.PathOf(kLockName));
    ASSERT_TRUE(held.Locked());
    EXPECT_EQ(Run().Status, 1);
  }
  RunRecord outcome = Run();
  EXPECT_EQ(outcome.Status, 0) << outcome.Errors;
  EXPECT_EQ(dir_.ReadFile(kReportName), ExpectedReport());
  EXPECT_FALSE(dir_.Exists(kLockName));
}

// Lock files that are no plain file of their own: the run refuses them,
// names them, and writes nothing through them.
struct OddLock {
  const char* Title;
  void (*Make)(const ScratchDirectory& dir);
  const char* Words;
};

void PrintTo(const OddLock& c, std::ostream* out) { *out << c.Title; }

class OddLockTest : public ReportSafetyTest, public ::testing::WithParamInterface<OddLock> {};

TEST_P(OddLockTest, StopsTheRunNamingTheLockAndLeavesItsTargetAlone) {
  WriteEarlierReport();
  dir_.WriteFile("victim", "not to be written");
  GetParam().Make(dir_);
  const std::string listing = dir_.Listing();
  ExpectErrorStop(Run(), listing, "The lock file " + dir_.PathOf(kLockName) + GetParam().Words);
  EXPECT_EQ(dir_.ReadFile("victim"), "not to be written");
  EXPECT_EQ(dir_.ReadFile(kReportName), kEarlierReport);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, OddLockTest,
    ::testing::Values(
        OddLock{"Directory",
                [](const ScratchDirectory& dir) {
                  ASSERT_EQ(::mkdir(dir.PathOf(kLockName).c_str(), 0755), 0);
                },
                " is a directory, so the report OF-STATS cannot be replaced; nothing is "
                "written."},
        OddLock{"SymbolicLink",
                [](const ScratchDirectory& dir) {
                  ASSERT_EQ(::symlink("victim", dir.PathOf(kLockName).c_str()), 0);
                },
                " is a symbolic link, so the report OF-STATS cannot be replaced; nothing is "
                "written."},
        OddLock{"DanglingSymbolicLink",
                [](const ScratchDirectory& dir) {
                  ASSERT_EQ(::symlink("nowhere", dir.PathOf(kLockName).c_str()), 0);
                },
                " is a symbolic link, so the report OF-STATS cannot be replaced; nothing is "
                "written."},
        OddLock{"SymbolicLinkToADevice",
                [](const ScratchDirectory& dir) {
                  ASSERT_EQ(::symlink("/dev/null", dir.PathOf(kLockName).c_str()), 0);
                },
                " is a symbolic link, so the report OF-STATS cannot be replaced; nothing is "
                "written."},
        OddLock{"HardLink",
                [](const ScratchDirectory& dir) {
                  ASSERT_EQ(::link(dir.PathOf("victim").c_str(), dir.PathOf(kLockName).c_str()), 0);
                },
                " is not a regular file of its own"},
        OddLock{"NamedPipe",
                [](const ScratchDirectory& dir) {
                  ASSERT_EQ(::mkfifo(dir.PathOf(kLockName).c_str(), 0644), 0);
                },
                " is a named pipe, so the report OF-STATS cannot be replaced; nothing is "
                "written."}),
    [](const ::testing::TestParamInfo<OddLock>& testInfo) { return testInfo.param.Title; });

TEST_F(ReportSafetyTest, TheReplacedReportKeepsItsOwnerGroupAndMode) {
  // Only root may give a file to another user.
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to give the report to another user";
  constexpr uid_t kNobody = 65534;
  WriteEarlierReport();
  ASSERT_EQ(::chown(dir_.PathOf(kReportName).c_str(), kNobody, kNobody), 0);
  ASSERT_EQ(::chmod(dir_.PathOf(kReportName).c_str(), 0640), 0);
  RunRecord outcome = Run();
  EXPECT_EQ(outcome.Status, 0) << outcome.Errors;
  EXPECT_EQ(dir_.ReadFile(kReportName), ExpectedReport());
  struct stat info {};
  ASSERT_EQ(::stat(dir_.PathOf(kReportName).c_str(), &info), 0);
  EXPECT_EQ(info.st_uid, kNobody);
  EXPECT_EQ(info.st_gid, kNobody);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
}

TEST_F(ReportSafetyTest, AHardLinkToTheOldReportKeepsTheOldText) {
  WriteEarlierReport();
  ASSERT_EQ(::link(dir_.PathOf(kReportName).c_str(), dir_.PathOf("kept").c_str()), 0);
  RunRecord outcome = Run();
  EXPECT_EQ(outcome.Status, 0) << outcome.Errors;
  EXPECT_EQ(dir_.ReadFile(kReportName), ExpectedReport());
  EXPECT_EQ(dir_.ReadFile("kept"), kEarlierReport);
}

// Reads everything a child process writes to the pipe until it closes it.
std::string ReadAll(int fd) {
  std::string text;
  char buffer[4096];
  ssize_t got;
  while ((got = ::read(fd, buffer, sizeof buffer)) > 0) {
    text.append(buffer, static_cast<size_t>(got));
  }
  return text;
}

// Makes a quiet run in a child process, after `prepare` has set the child
// up (a limit, another user), and brings back its status and error text.
template <typename Prepare>
RunRecord RunInChild(const std::string& path, Prepare prepare) {
  int pipeEnds[2];
  if (::pipe(pipeEnds) != 0) return {-1, "", "no pipe"};
  pid_t child = ::fork();
  if (child < 0) return {-1, "", "no fork"};
  if (child == 0) {
    ::close(pipeEnds[0]);
    if (!prepare()) ::_exit(98);
    RunRecord outcome = RunWholeOnDisk(path, {"QUIET"});
    ssize_t ignored = ::write(pipeEnds[1], outcome.Errors.data(), outcome.Errors.size());
    (void)ignored;
    ::_exit(outcome.Status);
  }
  ::close(pipeEnds[1]);
  RunRecord outcome{-1, "", ReadAll(pipeEnds[0])};
  ::close(pipeEnds[0]);
  int wait = 0;
  if (::waitpid(child, &wait, 0) != child) return {-1, "", "no child"};
  if (WIFEXITED(wait)) outcome.Status = WEXITSTATUS(wait);
  return outcome;
}

TEST_F(ReportSafetyTest, AReadOnlyReportStopsTheRunOfAUserWhoCannotWriteIt) {
  // Root may write any file, so the run is made as the unprivileged user
  // "nobody", who owns the directory and the files but may not write the
  // report.
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to run as another user; covered above";
  constexpr uid_t kNobody = 65534;
  WriteEarlierReport();
  ASSERT_EQ(::chmod(dir_.PathOf(kReportName).c_str(), 0444), 0);
  for (const char* name : {"", "ORB.EXE", "ORB02.DAT", "ORB05.DAT", kReportName}) {
    ASSERT_EQ(::chown(dir_.PathOf(name).c_str(), kNobody, kNobody), 0) << name;
  }
  const std::string listing = dir_.Listing();
  RunRecord outcome =
      RunInChild(dir_.Path(), [] { return ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0; });
  ASSERT_NE(outcome.Status, 98) << "cannot become the user nobody";
  ExpectErrorStop(outcome, listing, "OF-STATS is not writable (Permission denied)");
  EXPECT_EQ(dir_.ReadFile(kReportName), kEarlierReport);
}

TEST_F(ReportSafetyTest, ADirectoryThatCannotBeWrittenIsNamedAsTheProblem) {
  // The report itself may be written; its directory takes no new entry, so
  // the report cannot be replaced. Root may write any directory, so a root
  // run is made as the user "nobody", who owns the report but not the
  // directory. Named by its full path also when the run is given ".".
  constexpr uid_t kNobody = 65534;
  WriteEarlierReport();
  const bool asRoot = ::geteuid() == 0;
  if (asRoot) {
    ASSERT_EQ(::chmod(dir_.Path().c_str(), 0755), 0);
    ASSERT_EQ(::chown(dir_.PathOf(kReportName).c_str(), kNobody, kNobody), 0);
  } else {
    ASSERT_EQ(::chmod(dir_.Path().c_str(), 0555), 0);
  }
  const std::string listing = dir_.Listing();
  char* full = ::realpath(dir_.Path().c_str(), nullptr);
  ASSERT_NE(full, nullptr);
  const std::string fullPath(full);
  std::free(full);
  for (bool fromWithin : {false, true}) {
    SCOPED_TRACE(fromWithin ? "given ." : "given its path");
    const std::string folder = dir_.Path();
    RunRecord outcome = RunInChild(fromWithin ? "." : folder, [asRoot, fromWithin, folder] {
      return (!fromWithin || ::chdir(folder.c_str()) == 0) &&
             (!asRoot || (::setgid(kNobody) == 0 && ::setuid(kNobody) == 0));
    });
    ASSERT_NE(outcome.Status, 98) << "cannot become the user nobody";
    ExpectErrorStop(outcome, listing,
                    "The directory " + fullPath +
                        " cannot be written (Permission denied), so the report OF-STATS cannot "
                        "be replaced; nothing is written.");
  }
  ::chmod(dir_.Path().c_str(), 0700);
  EXPECT_EQ(dir_.ReadFile(kReportName), kEarlierReport);
}

// A device under the lock's name (only root may make one here).
TEST_F(ReportSafetyTest, ALockThatIsADeviceIsNamedAsOne) {
  WriteEarlierReport();
  if (::mknod(dir_.PathOf(kLockName).c_str(), S_IFCHR | 0666, ::makedev(1, 3)) != 0) {
    GTEST_SKIP() << "no device can be made here: " << std::strerror(errno);
  }
  const std::string listing = dir_.Listing();
  ExpectErrorStop(Run(), listing,
                  "The lock file " + dir_.PathOf(kLockName) +
                      " is a device, so the report OF-STATS cannot be replaced; nothing is "
                      "written.");
  EXPECT_EQ(dir_.ReadFile(kReportName), kEarlierReport);
}

TEST_F(ReportSafetyTest, AFileSizeLimitStopsTheRunAndKeepsTheEarlierReport) {
  WriteEarlierReport();
  const std::string listing = dir_.Listing();
  RunRecord outcome = RunInChild(dir_.Path(), [] {
    // The program's own set-up makes a write past the limit fail with EFBIG
    // instead of ending the process with SIGXFSZ. The limit lets the first
    // bytes through, so the report breaks off in its middle.
    ::signal(SIGXFSZ, SIG_DFL);
    PrepareProcess();
    struct rlimit limit {
      1000, 1000
    };
    return ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
  });
  ExpectErrorStop(outcome, listing, "OF-STATS cannot be written (File too large)");
  EXPECT_EQ(dir_.ReadFile(kReportName), kEarlierReport);
}

// A clock whose Nth sleep sends the process a signal, as a user pressing
// Ctrl-C during the paced progress would. It first makes sure the run is in
// the phase the test means, with the report's temporary file in place.
class SignallingClock : public FakeClock {
 public:
  SignallingClock(int signal, int onSleep, const ScratchDirectory& dir, const StringSink& output,
                  const std::string& phase, const std::string& notYet)
      : FakeClock(6, 15, 2026, 43200.5),
        signal_(signal),
        onSleep_(onSleep),
        dir_(dir),
        output_(output),
        phase_(phase),
        notYet_(notYet) {}

  void Sleep(double seconds) override {
    FakeClock::Sleep(seconds);
    if (Sleeps() != onSleep_) return;
    if (!dir_.Exists(kLockName)) ::_exit(90);
    if (output_.text.find(phase_) == std::string::npos) ::_exit(91);
    if (!notYet_.empty() && output_.text.find(notYet_) != std::string::npos) ::_exit(92);
    ::raise(signal_);
    if (!survives_) ::_exit(93);  // the signal did not end the program
    raised_ = true;
  }

  // Lets the run go on after the signal (one the process ignores).
  void Survive() { survives_ = true; }
  bool Raised() const { return raised_; }

 private:
  int signal_;
  int onSleep_;
  const ScratchDirectory& dir_;
  const StringSink& output_;
  std::string phase_;
  std::string notYet_;
  bool survives_ = false;
  bool raised_ = false;
};

// The signals that end a run and remove its temporary file.
constexpr int kTerminatingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM};

std::string SignalName(int signal) {
  switch (signal) {
    case SIGINT:
      return "Interrupt";
    case SIGTERM:
      return "Termination";
    case SIGHUP:
      return "HangUp";
    case SIGQUIT:
      return "Quit";
    case SIGUSR1:
      return "UserSignal1";
    case SIGUSR2:
      return "UserSignal2";
    case SIGALRM:
      return "Alarm";
  }
  return "Signal" + std::to_string(signal);
}

struct SignalCase {
  int Signal;
  int OnSleep;  // two games: sleeps 1 and 2 pace the Games table, 3 on the players
  const char* Phase;
  const char* NotYet;
};

const char kGamesPhaseStart[] = "Generating the GAMES table";
const char kPlayersPhaseStart[] = "Generating the PLAYERS table";

void PrintTo(const SignalCase& c, std::ostream* out) {
  *out << SignalName(c.Signal) << " on sleep " << c.OnSleep << ", after \"" << c.Phase << "\"";
}

class SignalDuringRunTest : public ReportSafetyTest,
                            public ::testing::WithParamInterface<SignalCase> {};

TEST_P(SignalDuringRunTest, RemovesTheTemporaryFileAndEndsByTheSignal) {
  const SignalCase& signalCase = GetParam();
  WriteEarlierReport();
  const std::string listing = dir_.Listing();
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The signals act as they do on a program started from a shell; a quit
    // leaves no core file behind.
    for (int s : kTerminatingSignals) ::signal(s, SIG_DFL);
    struct rlimit noCore {
      0, 0
    };
    ::setrlimit(RLIMIT_CORE, &noCore);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    StringSink output;
    StringSink errors;
    Console console(output);
    SignallingClock clock(signalCase.Signal, signalCase.OnSleep, dir_, output, signalCase.Phase,
                          signalCase.NotYet);
    DiskDirectory directory(dir_.Path());
    RunEnvironment environment{console, errors, clock, directory};
    RunOfStats({}, environment);
    ::_exit(94);  // the run ended without the signal
  }
  int wait = 0;
  ASSERT_EQ(::waitpid(child, &wait, 0), child);
  ASSERT_TRUE(WIFSIGNALED(wait)) << "the child exited with " << WEXITSTATUS(wait);
  EXPECT_EQ(WTERMSIG(wait), signalCase.Signal);
  EXPECT_EQ(dir_.ReadFile(kReportName), kEarlierReport);
  EXPECT_EQ(dir_.Listing(), listing);
}

INSTANTIATE_TEST_SUITE_P(
    GamesAndPlayersPhases, SignalDuringRunTest,
    ::testing::Values(SignalCase{SIGINT, 1, kGamesPhaseStart, kPlayersPhaseStart},
                      SignalCase{SIGTERM, 2, kGamesPhaseStart, kPlayersPhaseStart},
                      SignalCase{SIGHUP, 1, kGamesPhaseStart, kPlayersPhaseStart},
                      SignalCase{SIGQUIT, 2, kGamesPhaseStart, kPlayersPhaseStart},
                      SignalCase{SIGUSR1, 1, kGamesPhaseStart, kPlayersPhaseStart},
                      SignalCase{SIGUSR2, 2, kGamesPhaseStart, kPlayersPhaseStart},
                      SignalCase{SIGALRM, 1, kGamesPhaseStart, kPlayersPhaseStart},
                      SignalCase{SIGINT, 4, kPlayersPhaseStart, ""},
                      SignalCase{SIGTERM, 3, kPlayersPhaseStart, ""},
                      SignalCase{SIGHUP, 5, kPlayersPhaseStart, ""},
                      SignalCase{SIGQUIT, 3, kPlayersPhaseStart, ""},
                      SignalCase{SIGUSR1, 4, kPlayersPhaseStart, ""},
                      SignalCase{SIGUSR2, 5, kPlayersPhaseStart, ""},
                      SignalCase{SIGALRM, 3, kPlayersPhaseStart, ""}),
    [](const ::testing::TestParamInfo<SignalCase>& testInfo) {
      return SignalName(testInfo.param.Signal) +
             (testInfo.param.Phase == kGamesPhaseStart ? "DuringGames" : "DuringPlayers");
    });

void NoteHangUp(int) {}

TEST_F(ReportSafetyTest, TheRunPutsBackTheSignalHandlersItFound) {
  struct sigaction mine {};
  mine.sa_handler = NoteHangUp;
  sigemptyset(&mine.sa_mask);
  struct sigaction before {};
  ASSERT_EQ(::sigaction(SIGHUP, &mine, &before), 0);
  RunRecord outcome = Run();
  struct sigaction after {};
  ::sigaction(SIGHUP, &before, &after);
  EXPECT_EQ(outcome.Status, 0);
  EXPECT_EQ(after.sa_handler, &NoteHangUp);
}

TEST_F(ReportSafetyTest, AHangUpIgnoredByTheCallerDoesNotEndTheRun) {
  // A run started under nohup ignores SIGHUP; the report's guard keeps it so.
  WriteEarlierReport();
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::signal(SIGHUP, SIG_IGN);
    StringSink output;
    StringSink errors;
    Console console(output);
    SignallingClock clock(SIGHUP, 1, dir_, output, kGamesPhaseStart, kPlayersPhaseStart);
    clock.Survive();
    DiskDirectory directory(dir_.Path());
    RunEnvironment environment{console, errors, clock, directory};
    int status = RunOfStats({}, environment);
    ::_exit(!clock.Raised() ? 97 : status);
  }
  int wait = 0;
  ASSERT_EQ(::waitpid(child, &wait, 0), child);
  ASSERT_TRUE(WIFEXITED(wait)) << "the child ended by signal " << WTERMSIG(wait);
  EXPECT_EQ(WEXITSTATUS(wait), 0);
  EXPECT_EQ(dir_.ReadFile(kReportName), ExpectedReport());
  EXPECT_FALSE(dir_.Exists(kLockName));
}

}  // namespace
}  // namespace ofstats
