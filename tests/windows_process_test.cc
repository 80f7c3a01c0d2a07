// The real program as a Windows process: its exit status, its standard
// output and error when they are redirected to files, and the report it
// leaves, also when another run holds the report's lock.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/report_text.h"
#include "support/sample_game.h"
#include "support/scratch_directory.h"

namespace ofstats {
namespace {

namespace fs = std::filesystem;
using testing::CopySampleGame;
using testing::ScratchDirectory;

struct ProcessResult {
  DWORD exitStatus = 0xFFFFFFFF;
  std::string output;
  std::string errors;
};

// A file handle the child inherits as its standard output or error.
HANDLE InheritableFile(const std::string& path) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  return ::CreateFileW(fs::path(path).wstring().c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit,
                       CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Runs the program with `arguments` in the directory `workDir`; its standard
// output and error go to files in a scratch directory of their own.
// Starts `program` as CreateProcessW does. Wine, when its server is busy
// (many processes starting at once on a loaded machine), now and then
// refuses a start with ERROR_INTERNAL_ERROR, which says nothing of the
// program: such a start is tried again, a few times.
BOOL StartProgram(const std::wstring& program, std::wstring& commandLine, DWORD flags,
                  const std::wstring& directory, STARTUPINFOW& startup,
                  PROCESS_INFORMATION& process) {
  for (int attempt = 1;; ++attempt) {
    if (::CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, flags,
                         nullptr, directory.c_str(), &startup, &process)) {
      return TRUE;
    }
    if (::GetLastError() != ERROR_INTERNAL_ERROR || attempt == 5) return FALSE;
  }
}

ProcessResult RunProgram(const std::string& workDir, const std::vector<std::string>& arguments) {
  ScratchDirectory captures;
  ProcessResult result;
  const HANDLE out = InheritableFile(captures.PathOf("stdout"));
  const HANDLE err = InheritableFile(captures.PathOf("stderr"));
  if (out == INVALID_HANDLE_VALUE || err == INVALID_HANDLE_VALUE) {
    ADD_FAILURE() << "cannot make the capture files";
    return result;
  }
  const std::wstring program = fs::path(OF_STATS_BINARY).make_preferred().wstring();
  std::wstring commandLine = L"\"" + program + L"\"";
  // Each argument is UTF-8; one with a blank is quoted.
  for (const std::string& argument : arguments) {
    const std::wstring wide = fs::path(std::u8string(argument.begin(), argument.end())).wstring();
    commandLine += argument.find(' ') == std::string::npos ? L" " + wide : L" \"" + wide + L"\"";
  }
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = nullptr;
  startup.hStdOutput = out;
  startup.hStdError = err;
  PROCESS_INFORMATION process{};
  const std::wstring directory = fs::path(workDir).wstring();
  const BOOL started =
      StartProgram(program, commandLine, CREATE_NO_WINDOW, directory, startup, process);
  ::CloseHandle(out);
  ::CloseHandle(err);
  if (!started) {
    ADD_FAILURE() << "CreateProcessW failed with error " << ::GetLastError();
    return result;
  }
  ::WaitForSingleObject(process.hProcess, INFINITE);
  ::GetExitCodeProcess(process.hProcess, &result.exitStatus);
  ::CloseHandle(process.hThread);
  ::CloseHandle(process.hProcess);
  result.output = captures.ReadFile("stdout");
  result.errors = captures.ReadFile("stderr");
  return result;
}

TEST(WindowsProcessTest, QuietRunWritesTheReportAndNothingElse) {
  ScratchDirectory dir;
  CopySampleGame(dir);
  const std::string before = dir.Listing();
  const ProcessResult run = RunProgram(dir.Path(), {"QUIET"});
  EXPECT_EQ(run.exitStatus, 0u) << run.errors;
  EXPECT_EQ(run.output, "");
  EXPECT_EQ(run.errors, "");
  EXPECT_EQ(dir.Listing(), "OF-STATS\n" + before);
  const std::vector<std::string> lines = testing::Lines(dir.ReadFile("OF-STATS"));
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], std::string(21, '\xCD') + '\xD1' + std::string(24, '\xCD') + '\xD1' +
                          std::string(32, '\xCD'));
  EXPECT_EQ(lines.back(), std::string(79, '\xCD'));
}

TEST(WindowsProcessTest, AHistoryTakesARandomIdentityAndRefusesAnotherGameDirectory) {
  ScratchDirectory one;
  ScratchDirectory two;
  CopySampleGame(one);
  CopySampleGame(two);
  const std::string history = one.PathOf("history.json");
  ASSERT_EQ(RunProgram(one.Path(), {"QUIET", "--history", history}).exitStatus, 0u);
  const std::string text = one.ReadFile("history.json");
  const size_t at = text.find("\"identity\":\"");
  ASSERT_NE(at, std::string::npos) << text;
  const std::string identity = text.substr(at + 12, 36);
  EXPECT_EQ(identity[14], '4') << identity;
  EXPECT_NE(text.find("\"directory\":\""), std::string::npos);
  ASSERT_EQ(RunProgram(two.Path(), {"QUIET", "--history", "own.json"}).exitStatus, 0u);
  EXPECT_EQ(two.ReadFile("own.json").find(identity), std::string::npos);

  const ProcessResult refused = RunProgram(two.Path(), {"QUIET", "--history", history});
  EXPECT_EQ(refused.exitStatus, 1u);
  EXPECT_NE(refused.errors.find("was begun in the game directory "), std::string::npos)
      << refused.errors;
  EXPECT_EQ(one.ReadFile("history.json"), text);
}

// A run may write every output at once: the report and the six that its
// options ask for, each put in place, with no lock or temporary file left.
TEST(WindowsProcessTest, EveryOutputAtOnceIsWrittenAndNothingElseIsLeft) {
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
    ASSERT_EQ(result.exitStatus, 0u) << "run " << run << ": " << result.errors;
    EXPECT_EQ(dir.Listing(), expected) << "run " << run;
  }
}

TEST(WindowsProcessTest, ARedirectedConsoleGetsUtf8AndIsNeverCleared) {
  // Outside a game directory the banner is shown and the run ends at once.
  ScratchDirectory dir;
  const ProcessResult run = RunProgram(dir.Path(), {});
  EXPECT_EQ(run.exitStatus, 0u) << run.errors;
  EXPECT_EQ(run.output.find('\x1b'), std::string::npos) << "the screen was cleared";
  EXPECT_NE(run.output.find("\xE2\x94\x82 Orbis Feud Status Table \xE2\x95\x91"), std::string::npos)
      << run.output;
  EXPECT_EQ(run.errors.substr(0, 15), "\xE2\x95\x90\xE2\x95\x90> Error: ");
  EXPECT_EQ(dir.Listing(), "");
}

TEST(WindowsProcessTest, ARunWhileAnotherHoldsTheLockStopsAndLeavesTheReport) {
  ScratchDirectory dir;
  CopySampleGame(dir);
  dir.WriteFile("OF-STATS", "the other run's earlier report\r\n");
  // This process holds the lock as a run holds it.
  const HANDLE lock =
      ::CreateFileW(fs::path(dir.PathOf("OF-STATS.lock")).wstring().c_str(), GENERIC_WRITE | DELETE,
                    FILE_SHARE_DELETE, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(lock, INVALID_HANDLE_VALUE);
  const std::string before = dir.Listing();
  const ProcessResult run = RunProgram(dir.Path(), {"QUIET"});
  ::CloseHandle(lock);
  EXPECT_EQ(run.exitStatus, 1u);
  EXPECT_EQ(run.output, "");
  EXPECT_NE(run.errors.find("OF-STATS.lock is held"), std::string::npos) << run.errors;
  EXPECT_EQ(run.errors.find('\n'), run.errors.size() - 1) << run.errors;
  EXPECT_EQ(dir.Listing(), before);
  EXPECT_EQ(dir.ReadFile("OF-STATS"), "the other run's earlier report\r\n");
  // Once it is let go, the next run takes it over.
  const ProcessResult next = RunProgram(dir.Path(), {"QUIET"});
  EXPECT_EQ(next.exitStatus, 0u) << next.errors;
  EXPECT_FALSE(dir.Exists("OF-STATS.lock"));
  EXPECT_NE(dir.ReadFile("OF-STATS"), "the other run's earlier report\r\n");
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

// Quiet runs in `workDir`, started suspended and let go together, so that
// they start at the same moment; the standard error of run i goes to the
// file `prefix` and i of `captures` (a name of its own each time: Wine may
// let go of an ended run's files a moment after it has ended).
class RunsTogether {
 public:
  RunsTogether(const std::string& workDir, const ScratchDirectory& captures,
               const std::string& prefix, int count) {
    const std::wstring program = fs::path(OF_STATS_BINARY).make_preferred().wstring();
    const std::wstring directory = fs::path(workDir).wstring();
    for (int i = 0; i < count; ++i) {
      const HANDLE err = InheritableFile(captures.PathOf(prefix + std::to_string(i)));
      if (err == INVALID_HANDLE_VALUE) {
        ADD_FAILURE() << "cannot make the capture file";
        continue;
      }
      std::wstring commandLine = L"\"" + program + L"\" QUIET";
      STARTUPINFOW startup{};
      startup.cb = sizeof startup;
      startup.dwFlags = STARTF_USESTDHANDLES;
      startup.hStdError = err;
      PROCESS_INFORMATION process{};
      if (StartProgram(program, commandLine, CREATE_NO_WINDOW | CREATE_SUSPENDED, directory,
                       startup, process)) {
        processes_.push_back(process);
      } else {
        ADD_FAILURE() << "CreateProcessW failed with error " << ::GetLastError();
      }
      ::CloseHandle(err);
    }
    for (const PROCESS_INFORMATION& process : processes_) ::ResumeThread(process.hThread);
  }
  ~RunsTogether() {
    for (const PROCESS_INFORMATION& process : processes_) {
      ::CloseHandle(process.hThread);
      ::CloseHandle(process.hProcess);
    }
  }
  RunsTogether(const RunsTogether&) = delete;
  RunsTogether& operator=(const RunsTogether&) = delete;

  size_t Count() const { return processes_.size(); }
  // Waits for run `i` to end and gives its exit status.
  DWORD Wait(size_t i) const {
    DWORD status = 0xFFFFFFFF;
    ::WaitForSingleObject(processes_[i].hProcess, INFINITE);
    ::GetExitCodeProcess(processes_[i].hProcess, &status);
    return status;
  }

 private:
  std::vector<PROCESS_INFORMATION> processes_;
};

struct TogetherCase {
  int Runs;
  int Rounds;
};

// Runs started at the same moment in one game directory: each either
// writes the whole report or is refused by the lock with its one message,
// at least one writes it, none fails in any other way (a refused run never
// opens the report, which would keep the one that holds the lock from
// renaming over it), and no lock file is left.
TEST(WindowsProcessTest, RunsStartedTogetherEachWriteTheWholeReportOrAreRefused) {
  ScratchDirectory dir;
  MakeSlowGame(dir);
  // Every report is that of a run alone, but for the time of its making
  // (line 4).
  const ProcessResult alone = RunProgram(dir.Path(), {"QUIET"});
  ASSERT_EQ(alone.exitStatus, 0u) << alone.errors;
  std::vector<std::string> reference = testing::Lines(dir.ReadFile("OF-STATS"));
  ASSERT_GT(reference.size(), 4u);
  reference[3].clear();
  const std::string listing = dir.Listing();
  ScratchDirectory captures;
  for (const TogetherCase& c : {TogetherCase{2, 40}, TogetherCase{10, 10}}) {
    int refused = 0;
    for (int round = 0; round < c.Rounds; ++round) {
      SCOPED_TRACE(std::to_string(c.Runs) + " runs, round " + std::to_string(round + 1));
      const std::string prefix = std::to_string(c.Runs) + "-" + std::to_string(round) + "-";
      const RunsTogether runs(dir.Path(), captures, prefix, c.Runs);
      ASSERT_EQ(runs.Count(), static_cast<size_t>(c.Runs));
      int wrote = 0;
      for (size_t i = 0; i < runs.Count(); ++i) {
        const DWORD status = runs.Wait(i);
        const std::string errors = captures.ReadFile(prefix + std::to_string(i));
        if (status == 0) {
          ++wrote;
          EXPECT_EQ(errors, "");
        } else {
          ++refused;
          EXPECT_EQ(status, 1u);
          EXPECT_NE(errors.find("OF-STATS.lock is held by another run of OF-STATS"),
                    std::string::npos)
              << errors;
          EXPECT_EQ(errors.find('\n'), errors.size() - 1) << errors;
        }
      }
      EXPECT_GE(wrote, 1);
      EXPECT_EQ(dir.Listing(), listing);
      std::vector<std::string> lines = testing::Lines(dir.ReadFile("OF-STATS"));
      ASSERT_GT(lines.size(), 4u);
      lines[3].clear();
      EXPECT_EQ(lines, reference);
    }
    RecordProperty("refused of " + std::to_string(c.Runs), refused);
  }
}

// UTF-8 of "Jeux été" and "pägé.html".
const std::string kFolderWithAccents = "Jeux \xC3\xA9t\xC3\xA9";
const std::string kPageWithAccents = "p\xC3\xA4g\xC3\xA9.html";

fs::path Utf8Path(const std::string& utf8) {
  return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

TEST(WindowsProcessTest, AFolderAndAPageNamedWithAnyCharacterWorkThroughTheirOptions) {
  ScratchDirectory dir;
  const fs::path game = fs::path(dir.Path()) / Utf8Path(kFolderWithAccents);
  ASSERT_TRUE(fs::create_directory(game));
  const fs::path sample = fs::path(OF_STATS_SOURCE_DIR) / "examples" / "sample-game";
  for (const auto& entry : fs::directory_iterator(sample)) {
    fs::copy_file(entry.path(), game / entry.path().filename());
  }
  // Started beside the folder, then with its full path from elsewhere.
  for (const std::string& folder : {kFolderWithAccents, dir.Path() + "\\" + kFolderWithAccents}) {
    SCOPED_TRACE(folder);
    ScratchDirectory elsewhere;
    const std::string start = folder == kFolderWithAccents ? dir.Path() : elsewhere.Path();
    const ProcessResult run =
        RunProgram(start, {"QUIET", "-C", folder, "--html", kPageWithAccents});
    EXPECT_EQ(run.exitStatus, 0u) << run.errors;
    EXPECT_EQ(run.errors, "");
    std::ifstream page(game / Utf8Path(kPageWithAccents), std::ios::binary);
    std::ostringstream bytes;
    bytes << page.rdbuf();
    EXPECT_EQ(bytes.str().rfind("<!DOCTYPE html>", 0), 0u);
    EXPECT_TRUE(fs::exists(game / "OF-STATS"));
    EXPECT_EQ(elsewhere.Listing(), "");
    std::vector<std::u8string> names;
    for (const auto& entry : fs::directory_iterator(dir.Path())) {
      names.push_back(entry.path().filename().u8string());
    }
    EXPECT_EQ(names.size(), 1u);
  }
  // A game's file in another case through the folder's other spelling is
  // refused, and the refusal names the folder as it was given.
  const std::string winners = dir.Path() + "\\.\\" + kFolderWithAccents + "\\winners.orb";
  const ProcessResult refused =
      RunProgram(dir.Path(), {"-C", kFolderWithAccents, "--json", winners});
  EXPECT_EQ(refused.exitStatus, 2u);
  EXPECT_EQ(
      refused.errors.rfind(
          "of-stats: The data cannot be the game's file WINNERS.ORB (--json " + winners + ").", 0),
      0u)
      << refused.errors;
}

TEST(WindowsProcessTest, AnOutputOverAGameFileOrAnotherOutputIsRefusedAndNothingTouched) {
  ScratchDirectory dir;
  CopySampleGame(dir);
  const std::string before = dir.Listing() + dir.ReadFile("WINNERS.ORB") + dir.ReadFile("ORB.EXE");
  const std::vector<std::vector<std::string>> cases = {
      {"QUIET", "--html", "orb.exe"},
      {"--json", "Winners.Orb"},
      {"--html", "ORB37.DAT."},
      {"--html", "Page.html", "--json", "page.HTML"},
  };
  for (const std::vector<std::string>& arguments : cases) {
    SCOPED_TRACE(arguments.back());
    const ProcessResult run = RunProgram(dir.Path(), arguments);
    EXPECT_EQ(run.exitStatus, 2u);
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(run.errors.rfind("of-stats: The ", 0), 0u) << run.errors;
    EXPECT_NE(run.errors.find("Usage: of-stats"), std::string::npos);
    EXPECT_EQ(dir.Listing() + dir.ReadFile("WINNERS.ORB") + dir.ReadFile("ORB.EXE"), before);
  }
}

}  // namespace
}  // namespace ofstats
