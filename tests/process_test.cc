// The real program as a process: its exit status, its standard output and
// error, and the report it leaves in the directory it runs in; runs killed
// while they write, runs started together, a run under a file-size limit.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "support/game_file_builder.h"
#include "support/report_text.h"
#include "support/sample_game.h"
#include "support/scratch_directory.h"

namespace ofstats {
namespace {

namespace fs = std::filesystem;
using testing::CopySampleGame;
using testing::kErrorMark;
using testing::kLockName;
using testing::ScratchDirectory;
using testing::SharedCountriesGameOf;

struct ProcessResult {
  int exitStatus = -1;  // -1 when the process did not exit normally
  std::string output;
  std::string errors;
};

// The command that starts the program with `arguments`: in a cross build the
// emulator that runs it comes first (OF_STATS_LAUNCHER, its words separated
// by "|"), then the program's path.
std::vector<std::string> ProgramCommand(const std::vector<std::string>& arguments) {
  std::vector<std::string> argv;
  const std::string launcher = OF_STATS_LAUNCHER;
  for (size_t start = 0; start < launcher.size();) {
    size_t end = launcher.find('|', start);
    if (end == std::string::npos) end = launcher.size();
    if (end > start) argv.push_back(launcher.substr(start, end - start));
    start = end + 1;
  }
  argv.push_back(OF_STATS_BINARY);
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  return argv;
}

// The program's path and arguments as execv takes them; `argv` owns the
// strings.
std::vector<char*> ArgumentPointers(std::vector<std::string>& argv) {
  std::vector<char*> pointers;
  for (std::string& arg : argv) pointers.push_back(arg.data());
  pointers.push_back(nullptr);
  return pointers;
}

// Waits for the child and gives its wait status.
int WaitFor(pid_t child) {
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) {
      ADD_FAILURE() << "waitpid failed";
      return -1;
    }
  }
  return status;
}

// Runs the program with `arguments` in the directory `workDir`; its standard
// output and error go to files in a scratch directory of their own, so that
// the game directory holds only what the program writes there. `prepare`
// runs in the child before the program starts (a limit to set).
ProcessResult RunProgram(const std::string& workDir, const std::vector<std::string>& arguments,
                         void (*prepare)() = nullptr) {
  ScratchDirectory captures;
  const std::string outPath = captures.PathOf("stdout");
  const std::string errPath = captures.PathOf("stderr");
  std::vector<std::string> argv = ProgramCommand(arguments);
  std::vector<char*> pointers = ArgumentPointers(argv);

  pid_t child = ::fork();
  if (child == 0) {
    int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int in = ::open("/dev/null", O_RDONLY);
    if (out < 0 || err < 0 || in < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0 ||
        ::dup2(in, 0) < 0 || ::chdir(workDir.c_str()) != 0) {
      ::_exit(126);
    }
    if (prepare != nullptr) prepare();
    ::execv(pointers[0], pointers.data());
    ::_exit(127);
  }
  ProcessResult result;
  if (child < 0) {
    ADD_FAILURE() << "fork failed";
    return result;
  }
  const int status = WaitFor(child);
  if (WIFEXITED(status)) result.exitStatus = WEXITSTATUS(status);
  result.output = captures.ReadFile("stdout");
  result.errors = captures.ReadFile("stderr");
  return result;
}

TEST(ProcessTest, QuietRunWritesTheReportAndNothingElse) {
  ScratchDirectory dir;
  CopySampleGame(dir);
  const std::string before = dir.Listing();
  const ProcessResult run = RunProgram(dir.Path(), {"QUIET"});
  EXPECT_EQ(run.exitStatus, 0) << run.errors;
  EXPECT_EQ(run.output, "");
  EXPECT_EQ(run.errors, "");
  EXPECT_EQ(dir.Listing(), "OF-STATS\n" + before);

  const std::vector<std::string> lines = testing::Lines(dir.ReadFile("OF-STATS"));
  // Header (9), game rows, legend (9), players heading (4), player rows,
  // closing (8): the rows are what lies between the dash lines under the
  // headings and the legend frame lines.
  const std::string legendTop =
      std::string(7, '\xC4') + '\xC2' + std::string(34, '\xC4') + '\xC2' + std::string(36, '\xC4');
  std::vector<size_t> legendTops;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i] == legendTop) legendTops.push_back(i);
  }
  ASSERT_EQ(legendTops.size(), 2u);
  const size_t gameRows = legendTops[0] - 9;
  const size_t playerRows = legendTops[1] - (legendTops[0] + 9 + 4);
  EXPECT_EQ(gameRows, 14u);
  EXPECT_EQ(playerRows, 30u);
  EXPECT_EQ(lines.size(), 9 + gameRows + 9 + 4 + playerRows + 8);

  std::vector<size_t> fixed;
  for (size_t i = 0; i < 9; ++i) fixed.push_back(i);
  for (size_t i = legendTops[0]; i < legendTops[0] + 13; ++i) fixed.push_back(i);
  for (size_t i = legendTops[1]; i < lines.size(); ++i) fixed.push_back(i);
  for (size_t i : fixed) EXPECT_EQ(lines[i].size(), 79u) << "line " << i + 1 << ": " << lines[i];

  EXPECT_EQ(lines[0], std::string(21, '\xCD') + '\xD1' + std::string(24, '\xCD') + '\xD1' +
                          std::string(32, '\xCD'));
  EXPECT_EQ(lines[3].substr(0, 57), "Orbis Feud Status Table                     Generated on ");
  EXPECT_EQ(lines[legendTops[0] + 8], std::string(7, '\xCD') + '\xCF' + std::string(71, '\xCD'));
  EXPECT_EQ(lines[legendTops[0] + 9].substr(26, 26), "P l a y e r s    T a b l e");
  EXPECT_EQ(lines.back(), std::string(79, '\xCD'));
  // The rows: games in game-number order, players ranked from WINNERS.ORB.
  EXPECT_EQ(lines[9].substr(0, 4), "01  ");
  EXPECT_EQ(lines[9 + gameRows - 1].substr(0, 4), "50  ");
  EXPECT_EQ(lines[legendTops[0] + 13].substr(0, 15), "Mary Kate Flynn");
  EXPECT_EQ(lines[legendTops[0] + 13].substr(76), "09");
}

TEST(ProcessTest, AHistoryTakesARandomIdentityAndItsGameDirectoryAndRefusesAnother) {
  ScratchDirectory one;
  ScratchDirectory two;
  ScratchDirectory shared;
  CopySampleGame(one);
  CopySampleGame(two);
  const std::string history = shared.PathOf("history.json");
  ASSERT_EQ(RunProgram(one.Path(), {"QUIET", "--history", history}).exitStatus, 0);
  const std::string text = shared.ReadFile("history.json");
  const std::regex identity(
      "\"identity\":\"([0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12})\"");
  std::smatch first;
  ASSERT_TRUE(std::regex_search(text, first, identity)) << text;
  const std::string directory = std::filesystem::canonical(one.Path()).string();
  EXPECT_NE(text.find("\"directory\":\"" + directory + "\""), std::string::npos) << text;

  // Another board's history begun now takes another identity.
  ASSERT_EQ(RunProgram(two.Path(), {"QUIET", "--history", "own.json"}).exitStatus, 0);
  const std::string own = two.ReadFile("own.json");
  std::smatch second;
  ASSERT_TRUE(std::regex_search(own, second, identity)) << own;
  EXPECT_NE(first[1].str(), second[1].str());

  // The first board's history, given to the second: refused, kept.
  const ProcessResult refused = RunProgram(two.Path(), {"QUIET", "--history", history});
  EXPECT_EQ(refused.exitStatus, 1);
  EXPECT_NE(refused.errors.find("was begun in the game directory " + directory + ", not in " +
                                std::filesystem::canonical(two.Path()).string()),
            std::string::npos)
      << refused.errors;
  EXPECT_EQ(shared.ReadFile("history.json"), text);
}

// A run may write every output at once: the report and the six that its
// options ask for, each put in place, with no lock or temporary file left.
TEST(ProcessTest, EveryOutputAtOnceIsWrittenAndNothingElseIsLeft) {
  ScratchDirectory dir;
  CopySampleGame(dir);
  const std::string expected = dir.ListingWith(
      {"OF-STATS", "data.json", "feed.xml", "news.ans", "news.txt", "page.html", "runs.json"});
  const std::vector<std::string> every = {
      "QUIET",  "--html",   "page.html", "--json",   "data.json",   "--history", "runs.json",
      "--feed", "feed.xml", "--news",    "news.txt", "--news-ansi", "news.ans"};
  // The second run reads the history the first wrote.
  for (int run = 0; run < 2; ++run) {
    const ProcessResult result = RunProgram(dir.Path(), every);
    ASSERT_EQ(result.exitStatus, 0) << "run " << run << ": " << result.errors;
    EXPECT_EQ(dir.Listing(), expected) << "run " << run;
  }
}

TEST(ProcessTest, VersionIsPrintedAndNothingIsTouched) {
  ScratchDirectory dir;
  const ProcessResult run = RunProgram(dir.Path(), {"--version"});
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(run.output, "OF-STATS 1.10\n");
  EXPECT_EQ(run.errors, "");
  EXPECT_EQ(dir.Listing(), "");
}

TEST(ProcessTest, OutsideAGameDirectoryTheErrorIsShownAndNoReportMade) {
  ScratchDirectory dir;
  dir.WriteFile("ORB01.DAT", "not read\r\n");
  const ProcessResult run = RunProgram(dir.Path(), {"QUIET"});
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(run.output, "");
  EXPECT_EQ(run.errors,
            "══> Error: The conspicuous absence of ORB.EXE in this subdiretory suggests\n"
            "           that you are not currently logged to the Orbis Feud subdirectory.\n"
            "           Please rectify this situation and re-invoke OF-STATS.\n"
            "\n"
            "\n");
  EXPECT_EQ(dir.Listing(), "ORB01.DAT\n");
}

TEST(ProcessTest, AnOutputOverAGameFileInTheEnteredDirectoryIsRefusedAndNothingTouched) {
  // Started elsewhere: the FILE is taken from the game directory -C enters,
  // and its other spelling through a link of that directory still names it.
  ScratchDirectory elsewhere;
  ScratchDirectory game;
  CopySampleGame(game);
  game.WriteFile("OF-STATS", "an earlier report\r\n");
  ASSERT_EQ(::symlink(game.Path().c_str(), elsewhere.PathOf("orbis").c_str()), 0);
  const std::string before = game.Listing() + game.ReadFile("WINNERS.ORB");
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"QUIET", "-C", game.Path(), "--json", "winners.orb"},
        std::vector<std::string>{"-C", game.Path(),
                                 "--html=" + elsewhere.PathOf("orbis/ORB.EXE")}}) {
    SCOPED_TRACE(arguments.back());
    const ProcessResult run = RunProgram(elsewhere.Path(), arguments);
    EXPECT_EQ(run.exitStatus, 2);
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(run.errors.rfind("of-stats: The ", 0), 0u) << run.errors;
    EXPECT_NE(run.errors.find(" cannot be the game's file "), std::string::npos) << run.errors;
    EXPECT_EQ(game.Listing() + game.ReadFile("WINNERS.ORB"), before);
    EXPECT_EQ(game.ReadFile("OF-STATS"), "an earlier report\r\n");
    EXPECT_EQ(elsewhere.Listing(), "orbis\n");
  }
}

const std::string kPlainEarlierReport = "an earlier report\r\n";

// Two games of three players: a run without QUIET paces two items in the
// Games table and three in the Players table, so each phase lasts at least
// one clock second.
void MakeTinyGame(const ScratchDirectory& dir) {
  dir.WriteFile("ORB.EXE", "");
  dir.WriteFile("ORB02.DAT", SharedCountriesGameOf({"Zorro", "Anna Bell"}));
  dir.WriteFile("ORB05.DAT", SharedCountriesGameOf({"Kestrel", "Zorro"}));
}

// A report with the time of its making (line 4, "Generated on ... at ...")
// taken out, so that reports of runs in different seconds compare.
std::string WithoutTime(const std::string& report) {
  size_t start = 0;
  for (int line = 0; line < 3 && start != std::string::npos; ++line) {
    start = report.find("\r\n", start);
    if (start != std::string::npos) start += 2;
  }
  if (start == std::string::npos) return report;
  const size_t end = report.find("\r\n", start);
  return report.substr(0, start) + "<time>" + report.substr(end);
}

// The report a quiet run makes of the game directory `source`, made in a
// copy of it.
std::string ReferenceReport(const ScratchDirectory& source) {
  ScratchDirectory copy;
  for (const auto& entry : fs::directory_iterator(source.Path())) {
    const std::string name = entry.path().filename().string();
    if (name != "OF-STATS" && name != kLockName) copy.WriteFile(name, source.ReadFile(name));
  }
  const ProcessResult run = RunProgram(copy.Path(), {"QUIET"});
  EXPECT_EQ(run.exitStatus, 0) << run.errors;
  return WithoutTime(copy.ReadFile("OF-STATS"));
}

// One message on standard error, that begins with the error mark.
void ExpectOneMessage(const std::string& errors) {
  EXPECT_EQ(errors.substr(0, kErrorMark.size()), kErrorMark) << errors;
  EXPECT_FALSE(errors.empty());
  EXPECT_EQ(errors.find('\n'), errors.size() - 1) << errors;
}

// A run of the program whose standard output the test reads from a pipe as
// it is written; its standard error goes nowhere.
struct RunningProgram {
  pid_t Pid = -1;
  int Output = -1;
  std::string Shown;  // what it has shown so far
};

RunningProgram StartProgram(const std::string& workDir, const std::vector<std::string>& arguments) {
  std::vector<std::string> argv = ProgramCommand(arguments);
  std::vector<char*> pointers = ArgumentPointers(argv);
  int pipeEnds[2];
  RunningProgram program;
  if (::pipe(pipeEnds) != 0) return program;
  program.Pid = ::fork();
  if (program.Pid == 0) {
    // A quit leaves no core file in the game directory.
    struct rlimit noCore {
      0, 0
    };
    ::setrlimit(RLIMIT_CORE, &noCore);
    int none = ::open("/dev/null", O_RDWR);
    if (none < 0 || ::dup2(pipeEnds[1], 1) < 0 || ::dup2(none, 2) < 0 || ::dup2(none, 0) < 0 ||
        ::chdir(workDir.c_str()) != 0) {
      ::_exit(126);
    }
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
    ::execv(pointers[0], pointers.data());
    ::_exit(127);
  }
  ::close(pipeEnds[1]);
  program.Output = pipeEnds[0];
  return program;
}

// Reads what the program shows until `shown` holds `text` followed by at
// least one more item and its blank; false when the program ends first.
bool ReadUntilItemAfter(RunningProgram& program, const std::string& text) {
  char buffer[256];
  for (;;) {
    const size_t at = program.Shown.find(text);
    if (at != std::string::npos && program.Shown.find(' ', at + text.size()) != std::string::npos) {
      return true;
    }
    ssize_t got = ::read(program.Output, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    program.Shown.append(buffer, static_cast<size_t>(got));
  }
}

// Reads the rest of what the program shows.
void ReadToTheEnd(RunningProgram& program) {
  char buffer[256];
  ssize_t got;
  while ((got = ::read(program.Output, buffer, sizeof buffer)) != 0) {
    if (got < 0 && errno != EINTR) break;
    if (got > 0) program.Shown.append(buffer, static_cast<size_t>(got));
  }
  ::close(program.Output);
}

struct KillCase {
  const char* Title;
  int Signal;
  const char* Phase;  // the progress message after which the signal comes
  const char* Next;   // what the run does not reach
};

void PrintTo(const KillCase& c, std::ostream* out) { *out << c.Title; }

const char kGamesPhaseMessage[] = "Generating the GAMES table:  ";
const char kPlayersPhaseMessage[] = "Generating the PLAYERS table:  ";

class KilledRunTest : public ::testing::TestWithParam<KillCase> {};

// A run ended by a signal while it paces its progress, then a run after it.
// SIGKILL leaves the lock file behind, as a power cut does: it is stale, for
// no process holds it any more, and the next run takes it over. The signals
// the program catches remove it at once.
TEST_P(KilledRunTest, TheNextRunWritesTheWholeReportAndLeavesNothingElse) {
  const KillCase& kill = GetParam();
  ScratchDirectory dir;
  MakeTinyGame(dir);
  dir.WriteFile("OF-STATS", kPlainEarlierReport);
  const std::string listing = dir.Listing();
  const std::string reference = ReferenceReport(dir);

  RunningProgram program = StartProgram(dir.Path(), {});
  ASSERT_GT(program.Pid, 0);
  ASSERT_TRUE(ReadUntilItemAfter(program, kill.Phase)) << program.Shown;
  EXPECT_TRUE(dir.Exists(kLockName)) << "the run is writing no report";
  ASSERT_EQ(::kill(program.Pid, kill.Signal), 0);
  const int status = WaitFor(program.Pid);
  ReadToTheEnd(program);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the run ended by itself: " << program.Shown;
  EXPECT_EQ(WTERMSIG(status), kill.Signal);
  EXPECT_EQ(program.Shown.find(kill.Next), std::string::npos) << "killed too late";
  EXPECT_EQ(dir.ReadFile("OF-STATS"), kPlainEarlierReport);
  EXPECT_EQ(dir.Exists(kLockName), kill.Signal == SIGKILL);

  const ProcessResult next = RunProgram(dir.Path(), {"QUIET"});
  EXPECT_EQ(next.exitStatus, 0) << next.errors;
  EXPECT_EQ(next.errors, "");
  EXPECT_EQ(WithoutTime(dir.ReadFile("OF-STATS")), reference);
  EXPECT_EQ(dir.Listing(), listing);
}

INSTANTIATE_TEST_SUITE_P(
    PacedPhases, KilledRunTest,
    ::testing::Values(KillCase{"KillDuringGames", SIGKILL, kGamesPhaseMessage, "PLAYERS"},
                      KillCase{"KillDuringPlayers", SIGKILL, kPlayersPhaseMessage, "complete"},
                      KillCase{"TerminationDuringGames", SIGTERM, kGamesPhaseMessage, "PLAYERS"},
                      KillCase{"UserSignalDuringPlayers", SIGUSR1, kPlayersPhaseMessage,
                               "complete"},
                      KillCase{"QuitDuringGames", SIGQUIT, kGamesPhaseMessage, "PLAYERS"}),
    [](const ::testing::TestParamInfo<KillCase>& testInfo) { return testInfo.param.Title; });

// With the web page and the data asked for, the run holds three temporary
// files while it paces its progress; a termination request removes all
// three, and the earlier report, page and data stay as they were.
TEST(ProcessTest, ATerminatedRunRemovesTheTemporaryFilesOfThePageAndTheData) {
  ScratchDirectory dir;
  MakeTinyGame(dir);
  dir.WriteFile("OF-STATS", kPlainEarlierReport);
  dir.WriteFile("page.html", "an earlier page");
  dir.WriteFile("data.json", "an earlier data file");
  const std::string listing = dir.Listing();

  RunningProgram program = StartProgram(dir.Path(), {"--html", "page.html", "--json", "data.json"});
  ASSERT_GT(program.Pid, 0);
  ASSERT_TRUE(ReadUntilItemAfter(program, kGamesPhaseMessage)) << program.Shown;
  for (const char* lock : {"OF-STATS.lock", "page.html.lock", "data.json.lock"}) {
    EXPECT_TRUE(dir.Exists(lock)) << lock << " is not being written";
  }
  ASSERT_EQ(::kill(program.Pid, SIGTERM), 0);
  const int status = WaitFor(program.Pid);
  ReadToTheEnd(program);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the run ended by itself: " << program.Shown;
  EXPECT_EQ(WTERMSIG(status), SIGTERM);
  EXPECT_EQ(dir.ReadFile("OF-STATS"), kPlainEarlierReport);
  EXPECT_EQ(dir.ReadFile("page.html"), "an earlier page");
  EXPECT_EQ(dir.ReadFile("data.json"), "an earlier data file");
  EXPECT_EQ(dir.Listing(), listing);
}

// The runs below have their renames slowed by strace's delay injection, so
// that a signal can be sent while the outputs are being put in place.
const char* const kStrace = "/usr/bin/strace";
const std::vector<std::string> kThreeOutputs = {"QUIET", "--html", "page.html", "--json",
                                                "data.json"};

// Skips the test when the renames cannot be slowed here: under an emulator,
// or without strace (a failure instead when OF_STATS_REQUIRE_TOOLS is set).
#define SKIP_UNLESS_RENAMES_CAN_BE_SLOWED()                                           \
  do {                                                                                \
    if (!std::string(OF_STATS_LAUNCHER).empty()) GTEST_SKIP() << "under an emulator"; \
    if (::access(kStrace, X_OK) != 0) {                                               \
      if (std::getenv("OF_STATS_REQUIRE_TOOLS") != nullptr) FAIL() << "no strace";    \
      GTEST_SKIP() << "strace is missing";                                            \
    }                                                                                 \
  } while (false)

// Starts the program with `arguments` in `workDir`, every rename held for
// `delayMicroseconds` as it begins. strace runs as the program's
// grandchild (-D), so the process started is the program itself.
pid_t StartSlowedRenames(const std::string& workDir, int delayMicroseconds,
                         const std::vector<std::string>& arguments) {
  const std::string renames = "rename,renameat,renameat2";
  std::vector<std::string> argv = {
      kStrace, "-D",
      "-o",    "/dev/null",
      "-e",    "trace=" + renames,
      "-e",    "inject=" + renames + ":delay_enter=" + std::to_string(delayMicroseconds),
      "--",    OF_STATS_BINARY};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  std::vector<char*> pointers = ArgumentPointers(argv);
  const pid_t child = ::fork();
  if (child == 0) {
    int none = ::open("/dev/null", O_RDWR);
    if (none < 0 || ::dup2(none, 0) < 0 || ::dup2(none, 1) < 0 || ::dup2(none, 2) < 0 ||
        ::chdir(workDir.c_str()) != 0) {
      ::_exit(126);
    }
    // The leak checker of a sanitized build cannot work under a tracer and
    // would fail the run at its end.
    const char* sanitizer = std::getenv("ASAN_OPTIONS");
    const std::string options =
        std::string(sanitizer == nullptr ? "" : sanitizer) + ":detect_leaks=0";
    ::setenv("ASAN_OPTIONS", options.c_str(), 1);
    ::execv(pointers[0], pointers.data());
    ::_exit(127);
  }
  return child;
}

// A game directory whose every output names the run that made it: the
// player "Mark<n>" of ORB02.DAT, with earlier outputs in place.
class OutputsOfOneRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.WriteFile("ORB.EXE", "");
    dir_.WriteFile("ORB05.DAT", SharedCountriesGameOf({"Kestrel", "Zorro"}));
    MarkRun(0);
    const ProcessResult first = RunProgram(dir_.Path(), kThreeOutputs);
    ASSERT_EQ(first.exitStatus, 0) << first.errors;
    listing_ = dir_.Listing();
  }

  void MarkRun(int run) {
    dir_.WriteFile("ORB02.DAT", SharedCountriesGameOf({"Zorro", "Mark" + std::to_string(run)}));
  }

  // The run that made each output: the report, the page, the data.
  std::vector<std::string> Marks() const {
    std::vector<std::string> marks;
    const std::regex mark("Mark[0-9]+");
    for (const char* name : {"OF-STATS", "page.html", "data.json"}) {
      const std::string bytes = dir_.ReadFile(name);
      std::smatch found;
      marks.push_back(std::regex_search(bytes, found, mark) ? found.str() : "none");
    }
    return marks;
  }

  static std::vector<std::string> AllOf(int run) {
    return std::vector<std::string>(3, "Mark" + std::to_string(run));
  }

  ScratchDirectory dir_;
  std::string listing_;  // the game files and the three outputs, no other
};

struct StepSignalCase {
  const char* Title;
  int Signal;
};

void PrintTo(const StepSignalCase& c, std::ostream* out) { *out << c.Title; }

class SignalInTheStepTest : public OutputsOfOneRunTest,
                            public ::testing::WithParamInterface<StepSignalCase> {};

// The signal comes once the first earlier version is kept beside its file,
// while the renames, each slowed by 300 ms, are under way: the step ends,
// then the signal ends the run, every output of the new run and no file
// left. A SIGKILL there can leave outputs of two runs; the next run puts
// them in step.
TEST_P(SignalInTheStepTest, EndsTheRunOnlyOnceEveryOutputIsInPlace) {
  SKIP_UNLESS_RENAMES_CAN_BE_SLOWED();
  const int signal = GetParam().Signal;
  MarkRun(1);
  const pid_t program = StartSlowedRenames(dir_.Path(), 300000, kThreeOutputs);
  ASSERT_GT(program, 0);
  bool inTheStep = false;
  for (int look = 0; look < 20000 && !inTheStep; ++look) {
    inTheStep = dir_.Exists("OF-STATS.earlier");
    if (!inTheStep) std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  ASSERT_TRUE(inTheStep) << "the step was not seen";
  ASSERT_EQ(::kill(program, signal), 0);
  const int status = WaitFor(program);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the run ended by itself";
  EXPECT_EQ(WTERMSIG(status), signal);
  if (signal == SIGKILL) {
    const ProcessResult next = RunProgram(dir_.Path(), kThreeOutputs);
    EXPECT_EQ(next.exitStatus, 0) << next.errors;
  }
  EXPECT_EQ(Marks(), AllOf(1));
  EXPECT_EQ(dir_.Listing(), listing_);
}

INSTANTIATE_TEST_SUITE_P(
    Signals, SignalInTheStepTest,
    ::testing::Values(StepSignalCase{"Termination", SIGTERM}, StepSignalCase{"Interrupt", SIGINT},
                      StepSignalCase{"HangUp", SIGHUP}, StepSignalCase{"Kill", SIGKILL}),
    [](const ::testing::TestParamInfo<StepSignalCase>& testInfo) { return testInfo.param.Title; });

// Runs whose renames are slowed by 20 ms, each sent SIGTERM, SIGINT or
// SIGKILL at a random moment of its last milliseconds. Whatever the moment,
// a run that ends by itself put its outputs in place, and after TERM or INT
// the report, the page and the data are those of one run, the earlier or
// the new, and no temporary file or earlier version is left. After a KILL
// the next run puts them in step.
TEST_F(OutputsOfOneRunTest, RandomSignalsInTheLastMillisecondsLeaveTheOutputsOfOneRun) {
  SKIP_UNLESS_RENAMES_CAN_BE_SLOWED();
  constexpr int kDelay = 20000;
  // How long a whole run takes here, slowed.
  MarkRun(1);
  const auto start = std::chrono::steady_clock::now();
  const pid_t measured = StartSlowedRenames(dir_.Path(), kDelay, kThreeOutputs);
  ASSERT_GT(measured, 0);
  const int measuredStatus = WaitFor(measured);
  ASSERT_TRUE(WIFEXITED(measuredStatus) && WEXITSTATUS(measuredStatus) == 0);
  const long long whole = std::chrono::duration_cast<std::chrono::microseconds>(
                              std::chrono::steady_clock::now() - start)
                              .count();
  ASSERT_EQ(Marks(), AllOf(1));

  std::mt19937 random(20261225);
  const int signals[] = {SIGTERM, SIGINT, SIGKILL};
  std::map<std::string, int> outcomes;
  int standing = 1;  // the run whose outputs are in place
  for (int run = 2; run < 38; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    const int signal = signals[run % 3];
    // From 100 ms before the measured end to a little after it.
    const long long at = std::uniform_int_distribution<long long>(std::max(0LL, whole - 100000),
                                                                  whole + 5000)(random);
    MarkRun(run);
    const pid_t program = StartSlowedRenames(dir_.Path(), kDelay, kThreeOutputs);
    ASSERT_GT(program, 0);
    std::this_thread::sleep_for(std::chrono::microseconds(at));
    ::kill(program, signal);
    const int status = WaitFor(program);
    const std::vector<std::string> marks = Marks();
    if (WIFEXITED(status)) {
      EXPECT_EQ(WEXITSTATUS(status), 0);
      EXPECT_EQ(marks, AllOf(run));
      standing = run;
      ++outcomes["ended by itself"];
    } else if (signal != SIGKILL) {
      ASSERT_TRUE(WIFSIGNALED(status));
      EXPECT_EQ(WTERMSIG(status), signal);
      EXPECT_TRUE(marks == AllOf(run) || marks == AllOf(standing))
          << marks[0] << " " << marks[1] << " " << marks[2];
      EXPECT_EQ(dir_.Listing(), listing_);
      ++outcomes[marks == AllOf(run) ? "ended after the step" : "ended before the step"];
      if (marks == AllOf(run)) standing = run;
    } else {
      if (marks != AllOf(run) && marks != AllOf(standing)) ++outcomes["killed between renames"];
      const ProcessResult next = RunProgram(dir_.Path(), kThreeOutputs);
      EXPECT_EQ(next.exitStatus, 0) << next.errors;
      EXPECT_EQ(Marks(), AllOf(run));
      EXPECT_EQ(dir_.Listing(), listing_);
      standing = run;
      ++outcomes["killed"];
    }
  }
  for (const auto& [outcome, count] : outcomes) RecordProperty(outcome, count);
}

// The sample game with a winners file that takes each run a while to read:
// many pairs that name no player stand before the sample's own, which give
// the same ranks.
void MakeSlowGame(const ScratchDirectory& dir) {
  CopySampleGame(dir);
  std::string winners;
  for (int i = 0; i < 60000; ++i) winners += "1\r\nNobody " + std::to_string(i) + "\r\n";
  dir.WriteFile("WINNERS.ORB", winners + dir.ReadFile("WINNERS.ORB"));
}

const char kHeldWords[] = "OF-STATS.lock is held by another run of OF-STATS";

TEST(ProcessTest, ARunWhileAnotherHoldsTheLockEndsAtOnceWithOneMessage) {
  ScratchDirectory dir;
  MakeTinyGame(dir);
  dir.WriteFile("OF-STATS", kPlainEarlierReport);
  dir.WriteFile(kLockName, "being written");
  const std::string listing = dir.Listing();
  const int held = ::open(dir.PathOf(kLockName).c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
  for (const char* quiet : {"QUIET", ""}) {
    SCOPED_TRACE(*quiet ? "quiet" : "with the progress shown");
    const ProcessResult run = RunProgram(dir.Path(), {quiet});
    EXPECT_EQ(run.exitStatus, 1);
    ExpectOneMessage(run.errors);
    EXPECT_NE(run.errors.find(kHeldWords), std::string::npos) << run.errors;
    EXPECT_EQ(run.output.find("Processing complete"), std::string::npos);
    EXPECT_EQ(dir.ReadFile(kLockName), "being written");
    EXPECT_EQ(dir.ReadFile("OF-STATS"), kPlainEarlierReport);
    EXPECT_EQ(dir.Listing(), listing);
  }
  ::close(held);
}

// Starts `count` quiet runs in `workDir` that wait behind one barrier and
// are let go at the same moment; the standard error of run i goes to the
// file "stderr<i>" of `captures`.
std::vector<pid_t> StartRunsTogether(const std::string& workDir, const ScratchDirectory& captures,
                                     int count) {
  std::vector<pid_t> children;
  int barrier[2];
  if (::pipe(barrier) != 0) {
    ADD_FAILURE() << "no pipe";
    return children;
  }
  for (int i = 0; i < count; ++i) {
    const std::string errPath = captures.PathOf("stderr" + std::to_string(i));
    std::vector<std::string> argv = ProgramCommand({"QUIET"});
    std::vector<char*> pointers = ArgumentPointers(argv);
    const pid_t child = ::fork();
    if (child == 0) {
      ::close(barrier[1]);
      int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      if (err < 0 || ::dup2(err, 2) < 0 || ::chdir(workDir.c_str()) != 0) ::_exit(126);
      // Let go when the test closes the barrier's other end.
      char none;
      while (::read(barrier[0], &none, 1) < 0 && errno == EINTR) {
      }
      ::close(barrier[0]);
      ::execv(pointers[0], pointers.data());
      ::_exit(127);
    }
    if (child < 0) ADD_FAILURE() << "fork failed";
    if (child > 0) children.push_back(child);
  }
  ::close(barrier[0]);
  ::close(barrier[1]);
  return children;
}

struct TogetherCase {
  int Runs;
  int Rounds;
};

// Runs started at the same moment in one game directory: each either
// writes the whole report or is refused by the lock with its one message,
// at least one writes it, no run fails in any other way, and no lock file
// is left. Runs that do not overlap may each write the report in turn.
TEST(ProcessTest, RunsStartedTogetherEachWriteTheWholeReportOrAreRefused) {
  ScratchDirectory dir;
  MakeSlowGame(dir);
  const std::string listing = dir.Listing();
  const std::string reference = ReferenceReport(dir);
  ScratchDirectory captures;
  for (const TogetherCase& c : {TogetherCase{2, 40}, TogetherCase{10, 10}}) {
    int refused = 0;
    for (int round = 0; round < c.Rounds; ++round) {
      SCOPED_TRACE(std::to_string(c.Runs) + " runs, round " + std::to_string(round + 1));
      const std::vector<pid_t> children = StartRunsTogether(dir.Path(), captures, c.Runs);
      ASSERT_EQ(children.size(), static_cast<size_t>(c.Runs));
      int wrote = 0;
      for (size_t i = 0; i < children.size(); ++i) {
        const int status = WaitFor(children[i]);
        ASSERT_TRUE(WIFEXITED(status));
        const std::string errors = captures.ReadFile("stderr" + std::to_string(i));
        if (WEXITSTATUS(status) == 0) {
          ++wrote;
          EXPECT_EQ(errors, "");
        } else {
          ++refused;
          EXPECT_EQ(WEXITSTATUS(status), 1);
          ExpectOneMessage(errors);
          EXPECT_NE(errors.find(kHeldWords), std::string::npos) << errors;
        }
      }
      EXPECT_GE(wrote, 1);
      EXPECT_EQ(WithoutTime(dir.ReadFile("OF-STATS")), reference);
      EXPECT_EQ(dir.Listing(), "OF-STATS\n" + listing);
    }
    RecordProperty("refused of " + std::to_string(c.Runs), refused);
  }
}

TEST(ProcessTest, AFileSizeLimitIsAnErrorStopThatKeepsTheEarlierReport) {
  ScratchDirectory dir;
  MakeTinyGame(dir);
  dir.WriteFile("OF-STATS", kPlainEarlierReport);
  const std::string listing = dir.Listing();
  // The limit lets the report's first bytes through, so it breaks off in
  // its middle; the signal the limit raises is left as the system has it.
  const ProcessResult run = RunProgram(dir.Path(), {"QUIET"}, [] {
    ::signal(SIGXFSZ, SIG_DFL);
    struct rlimit limit {
      1000, 1000
    };
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(125);
  });
  EXPECT_EQ(run.exitStatus, 1) << "ended by a signal, or the limit could not be set";
  ExpectOneMessage(run.errors);
  EXPECT_NE(run.errors.find("OF-STATS cannot be written (File too large)"), std::string::npos)
      << run.errors;
  EXPECT_EQ(dir.ReadFile("OF-STATS"), kPlainEarlierReport);
  EXPECT_EQ(dir.Listing(), listing);
}

// The game rewriting a game file as players take their turns: each turn
// empties the file and writes it anew in two parts, a few turns at a time,
// then the game rests for a little longer than the settling time. Runs made
// meanwhile wait for the file to settle, so every one reads the whole file.
TEST(ProcessTest, RunsBesideAGameRewritingItsFileReadTheWholeFile) {
  ScratchDirectory dir;
  CopySampleGame(dir);
  const std::string reference = ReferenceReport(dir);
  const std::string game = dir.ReadFile("ORB07.DAT");
  const std::string path = dir.PathOf("ORB07.DAT");
  const pid_t writer = ::fork();
  ASSERT_GE(writer, 0);
  if (writer == 0) {
    for (int rest = 0; rest < 2; ++rest) {
      for (int turn = 0; turn < 3; ++turn) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC);
        if (fd < 0) ::_exit(1);
        ::usleep(20000);
        const size_t half = game.size() / 2;
        if (::write(fd, game.data(), half) != static_cast<ssize_t>(half)) ::_exit(1);
        ::usleep(20000);
        const ssize_t rest_of_it = static_cast<ssize_t>(game.size() - half);
        if (::write(fd, game.data() + half, game.size() - half) != rest_of_it) ::_exit(1);
        ::close(fd);
        ::usleep(60000);
      }
      ::usleep(2200000);
    }
    ::_exit(0);
  }
  int runs = 0;
  int writerStatus = 0;
  for (bool writing = true; writing; ++runs) {
    writing = ::waitpid(writer, &writerStatus, WNOHANG) == 0;
    SCOPED_TRACE("run " + std::to_string(runs + 1));
    const ProcessResult run = RunProgram(dir.Path(), {"QUIET"});
    ASSERT_EQ(run.exitStatus, 0) << run.errors;
    EXPECT_EQ(run.errors, "");
    EXPECT_EQ(WithoutTime(dir.ReadFile("OF-STATS")), reference);
  }
  ASSERT_TRUE(WIFEXITED(writerStatus));
  EXPECT_EQ(WEXITSTATUS(writerStatus), 0) << "the writer failed";
  EXPECT_GE(runs, 3);
  RecordProperty("runs", runs);
}

// The winners file appended to without pause for longer than the run may
// wait (a pair every millisecond for 15 seconds): the run waits its ten
// seconds, then stops with the message that names the file, and the
// earlier report stays as it was, with nothing left beside it. This test
// takes about ten seconds; CTest labels it "slow".
TEST(SlowProcessTest, AWinnersFileAppendedPastTheWaitingIsAnErrorStop) {
  ScratchDirectory dir;
  MakeTinyGame(dir);
  dir.WriteFile("WINNERS.ORB", "1\r\nZorro\r\n");
  dir.WriteFile("OF-STATS", kPlainEarlierReport);
  const std::string listing = dir.Listing();
  const std::string path = dir.PathOf("WINNERS.ORB");
  const pid_t writer = ::fork();
  ASSERT_GE(writer, 0);
  if (writer == 0) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND);
    if (fd < 0) ::_exit(1);
    for (int pair = 0; pair < 15000; ++pair) {
      const std::string bytes = "2\r\nNobody " + std::to_string(pair) + "\r\n";
      if (::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) ::_exit(1);
      ::usleep(1000);
    }
    ::_exit(0);
  }
  const ProcessResult run = RunProgram(dir.Path(), {"QUIET"});
  const bool stillWriting = ::waitpid(writer, nullptr, WNOHANG) == 0;
  ::kill(writer, SIGKILL);
  WaitFor(writer);
  EXPECT_TRUE(stillWriting) << "the writer ended before the run did";
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.errors, kErrorMark +
                            "WINNERS.ORB is still being written by another program; the run "
                            "waited 10 seconds for its files to settle. Nothing was replaced.\n");
  EXPECT_EQ(dir.ReadFile("OF-STATS"), kPlainEarlierReport);
  EXPECT_EQ(dir.Listing(), listing);
}

// Sources compiled after this one in the same unit do not see the macro.
#undef SKIP_UNLESS_RENAMES_CAN_BE_SLOWED

}  // namespace
}  // namespace ofstats
