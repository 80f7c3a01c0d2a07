// The report is replaced whole or not at all: the cases that every system
// meets in the same way, through the program's entry on the real disk. Each
// system's own cases (links, permissions and read-only files, signals, other programs holding a
// file, failing system calls) are in report_safety_test.cc and
// windows_report_safety_test.cc.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "run/run.h"
#include "support/report_safety_fixture.h"

namespace ofstats {
namespace {

using testing::kClosingLine;
using testing::kLockName;
using testing::RunRecord;

class SharedReportSafetyTest : public testing::ReportSafetyFixture {};

TEST_F(SharedReportSafetyTest, ACompleteRunReplacesTheReportAndLeavesNothingElse) {
  WriteEarlierReport();
  const std::string listing = dir_.Listing();
  RunRecord outcome = Run();
  EXPECT_EQ(outcome.Status, 0) << outcome.Errors;
  EXPECT_EQ(outcome.Errors, "");
  const std::string report = dir_.ReadFile(kReportName);
  EXPECT_EQ(report, ExpectedReport());
  EXPECT_EQ(report.substr(report.size() - kClosingLine.size()), kClosingLine);
  EXPECT_EQ(dir_.Listing(), listing);
}

TEST_F(SharedReportSafetyTest, AReportThatIsADirectoryStopsTheRunBeforeAnythingIsWritten) {
  ASSERT_TRUE(std::filesystem::create_directory(dir_.PathOf(kReportName)));
  const std::string listing = dir_.Listing();
  ExpectErrorStop(Run(), listing, "OF-STATS is not a regular file");
  EXPECT_TRUE(std::filesystem::is_empty(dir_.PathOf(kReportName))) << "something was written in it";
}

TEST_F(SharedReportSafetyTest, AStaleLockIsTakenOverSilently) {
  WriteEarlierReport();
  const std::string listing = dir_.Listing();
  // Left by a run that was killed: half a report.
  dir_.WriteFile(kLockName, std::string(100000, 'x') + "left by a killed run");
  RunRecord outcome = Run();
  EXPECT_EQ(outcome.Status, 0) << outcome.Errors;
  EXPECT_EQ(outcome.Errors, "");
  EXPECT_EQ(dir_.ReadFile(kReportName), ExpectedReport());
  EXPECT_EQ(dir_.Listing(), listing);
}

}  // namespace
}  // namespace ofstats
