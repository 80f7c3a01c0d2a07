// Whole runs compared byte for byte with checked-in reports.
//
// Each case copies a folder of game files into a scratch directory, runs the
// program there with a clock that stands at 12-23-2026 14:05:09 (and moves
// only when the pacing sleeps on it), and compares the report OF-STATS, and
// for some cases the console text, with the files in
// tests/golden/<case>/expected/.
//
// To rewrite the expected files from the program's present output (after a
// deliberate change of the report, or of the fixtures made by
// tests/golden/make_fixtures.py), run the test binary with
// OF_STATS_UPDATE_GOLDEN=1 and read the new files before checking them in.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <vector>

#include "support/fake_clock.h"
#include "support/scratch_directory.h"
#include "support/whole_run.h"

namespace ofstats {
namespace {

namespace fs = std::filesystem;
using testing::FakeClock;
using testing::kFourteenHoursFiveNine;
using testing::RunRecord;
using testing::RunWholeOnDisk;
using testing::ScratchDirectory;

struct GoldenCase {
  std::string name;   // the folder under tests/golden
  std::string input;  // the game directory to copy, from the source root
  std::vector<std::string> arguments;
  bool compareConsole;  // whether expected/console.txt is part of the case
};

std::ostream& operator<<(std::ostream& out, const GoldenCase& c) { return out << c.name; }

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

bool Updating() {
  const char* update = std::getenv("OF_STATS_UPDATE_GOLDEN");
  return update != nullptr && std::string(update) == "1";
}

// Where two texts first differ, as a line number and the two lines, so that
// a failure shows more than two long byte strings.
std::string FirstDifference(const std::string& actual, const std::string& expected) {
  size_t at = 0;
  while (at < actual.size() && at < expected.size() && actual[at] == expected[at]) ++at;
  size_t line = 1 + static_cast<size_t>(std::count(actual.begin(), actual.begin() + at, '\n'));
  auto lineAround = [at](const std::string& text) {
    size_t start = text.rfind('\n', at == 0 ? 0 : at - 1);
    start = start == std::string::npos ? 0 : start + 1;
    size_t end = text.find('\n', start);
    return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
  };
  return "first difference in line " + std::to_string(line) + " (byte " + std::to_string(at) +
         ")\n  actual:   [" + lineAround(actual) + "]\n  expected: [" + lineAround(expected) + "]";
}

// Compares with the expected file, or rewrites it when updating.
void CheckGolden(const fs::path& expectedPath, const std::string& actual) {
  if (Updating()) {
    WriteBytes(expectedPath, actual);
    std::cout << "rewrote " << expectedPath.string() << "\n";
    return;
  }
  ASSERT_TRUE(fs::exists(expectedPath))
      << expectedPath << " is missing; run with OF_STATS_UPDATE_GOLDEN=1 to make it";
  const std::string expected = ReadBytes(expectedPath);
  EXPECT_TRUE(actual == expected) << expectedPath.string() << ": "
                                  << FirstDifference(actual, expected);
}

class GoldenTest : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(GoldenTest, ReportMatchesTheCheckedInOne) {
  const GoldenCase& c = GetParam();
  const fs::path source = OF_STATS_SOURCE_DIR;
  const fs::path caseDir = source / "tests" / "golden" / c.name;

  ScratchDirectory dir;
  std::string inputListing;
  std::vector<std::string> inputNames;
  for (const auto& entry : fs::directory_iterator(source / c.input)) {
    ASSERT_TRUE(entry.is_regular_file()) << entry.path();
    inputNames.push_back(entry.path().filename().string());
    dir.WriteFile(inputNames.back(), ReadBytes(entry.path()));
  }
  ASSERT_FALSE(inputNames.empty());

  FakeClock clock(12, 23, 2026, kFourteenHoursFiveNine);
  const RunRecord run = RunWholeOnDisk(dir.Path(), c.arguments, clock);
  ASSERT_EQ(run.Status, 0) << run.Errors;
  EXPECT_EQ(run.Errors, "");

  // The report is the only file the run leaves behind.
  inputNames.push_back("OF-STATS");
  std::sort(inputNames.begin(), inputNames.end());
  for (const std::string& name : inputNames) inputListing += name + "\n";
  EXPECT_EQ(dir.Listing(), inputListing);

  const std::string report = dir.ReadFile("OF-STATS");
  // Whatever the expected file holds: every line ends with CR LF and no line
  // is wider than 79 characters.
  size_t start = 0;
  while (start < report.size()) {
    size_t end = report.find("\r\n", start);
    ASSERT_NE(end, std::string::npos) << "the report does not end with CR LF";
    const std::string line = report.substr(start, end - start);
    EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << "[" << line << "]";
    EXPECT_LE(line.size(), 79u) << "[" << line << "]";
    start = end + 2;
  }

  CheckGolden(caseDir / "expected" / "OF-STATS", report);
  if (c.compareConsole) {
    CheckGolden(caseDir / "expected" / "console.txt", run.Output);
  } else {
    EXPECT_EQ(run.Output, "") << "a quiet run shows nothing";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GoldenTest,
    ::testing::Values(
        GoldenCase{"sample", "examples/sample-game", {}, true},
        GoldenCase{"sample-detailed", "examples/sample-game", {"DETAILED"}, true},
        GoldenCase{"crowded", "tests/golden/crowded/input", {"QUIET"}, false},
        GoldenCase{"crowded-detailed", "tests/golden/crowded/input", {"quiet", "detailed"}, false}),
    [](const ::testing::TestParamInfo<GoldenCase>& param) {
      std::string name = param.param.name;
      std::replace(name.begin(), name.end(), '-', '_');
      return name;
    });

TEST(GoldenTest, QuietDoesNotChangeTheReport) {
  // The sample's report without QUIET is the checked-in one; with QUIET it
  // must be the same bytes.
  const fs::path source = OF_STATS_SOURCE_DIR;
  ScratchDirectory dir;
  for (const auto& entry : fs::directory_iterator(source / "examples" / "sample-game")) {
    dir.WriteFile(entry.path().filename().string(), ReadBytes(entry.path()));
  }
  FakeClock clock(12, 23, 2026, kFourteenHoursFiveNine);
  const RunRecord run = RunWholeOnDisk(dir.Path(), {"QUIET"}, clock);
  ASSERT_EQ(run.Status, 0);
  EXPECT_EQ(run.Output, "");
  EXPECT_EQ(clock.Sleeps(), 0);
  const fs::path expected = source / "tests" / "golden" / "sample" / "expected" / "OF-STATS";
  if (!Updating()) {
    EXPECT_TRUE(dir.ReadFile("OF-STATS") == ReadBytes(expected));
  }
}

}  // namespace
}  // namespace ofstats
