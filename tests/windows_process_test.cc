// The real program as a Windows process: its exit status, its standard
// output and error when they are redirected to files, and the report it
// leaves, also when another run holds the report's lock.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/report_text.h"
#include "support/scratch_directory.h"

namespace ofstats {
namespace {

namespace fs = std::filesystem;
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
  for (const std::string& argument : arguments) commandLine += L" " + fs::path(argument).wstring();
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = nullptr;
  startup.hStdOutput = out;
  startup.hStdError = err;
  PROCESS_INFORMATION process{};
  const std::wstring directory = fs::path(workDir).wstring();
  const BOOL started =
      ::CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                       CREATE_NO_WINDOW, nullptr, directory.c_str(), &startup, &process);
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

void CopySampleGame(const ScratchDirectory& dir) {
  const fs::path sample = fs::path(OF_STATS_SOURCE_DIR) / "examples" / "sample-game";
  for (const auto& entry : fs::directory_iterator(sample)) {
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    dir.WriteFile(entry.path().filename().string(), bytes.str());
  }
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

}  // namespace
}  // namespace ofstats
