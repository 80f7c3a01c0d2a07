// The real program as a process: its exit status, its standard output and
// error, and the report it leaves in the directory it runs in.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "support/report_text.h"
#include "support/scratch_directory.h"

namespace ofstats {
namespace {

namespace fs = std::filesystem;
using testing::ScratchDirectory;

struct ProcessResult {
  int exitStatus = -1;  // -1 when the process did not exit normally
  std::string output;
  std::string errors;
};

// Runs the program with `arguments` in the directory `workDir`; its standard
// output and error go to files in a scratch directory of their own, so that
// the game directory holds only what the program writes there.
ProcessResult RunProgram(const std::string& workDir, const std::vector<std::string>& arguments) {
  ScratchDirectory captures;
  const std::string outPath = captures.PathOf("stdout");
  const std::string errPath = captures.PathOf("stderr");
  std::vector<std::string> argv = {OF_STATS_BINARY};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  std::vector<char*> pointers;
  for (std::string& arg : argv) pointers.push_back(arg.data());
  pointers.push_back(nullptr);

  pid_t child = ::fork();
  if (child == 0) {
    int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int in = ::open("/dev/null", O_RDONLY);
    if (out < 0 || err < 0 || in < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0 ||
        ::dup2(in, 0) < 0 || ::chdir(workDir.c_str()) != 0) {
      ::_exit(126);
    }
    ::execv(pointers[0], pointers.data());
    ::_exit(127);
  }
  ProcessResult result;
  if (child < 0) {
    ADD_FAILURE() << "fork failed";
    return result;
  }
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) {
      ADD_FAILURE() << "waitpid failed";
      return result;
    }
  }
  if (WIFEXITED(status)) result.exitStatus = WEXITSTATUS(status);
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

}  // namespace
}  // namespace ofstats
