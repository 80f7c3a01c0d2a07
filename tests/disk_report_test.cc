// What the game directory on disk does the same way on every system: the
// system-specific cases are in disk_directory_test.cc (POSIX) and
// windows_disk_directory_test.cc.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/error_stop.h"
#include "platform/disk_directory.h"
#include "support/scratch_directory.h"

namespace ofstats {
namespace {

using testing::ScratchDirectory;

TEST(DiskReportTest, AMissingDirectoryHasNoFiles) {
  ScratchDirectory dir;
  DiskDirectory directory(dir.PathOf("nonexistent"));
  EXPECT_EQ(directory.OpenForReading("ORB.EXE"), nullptr);
}

TEST(DiskReportTest, AReportGivenUpLeavesNoTraceAndAllowsTheNextOne) {
  ScratchDirectory dir;
  dir.WriteFile("OF-STATS", "old");
  DiskDirectory directory(dir.Path());
  {
    std::unique_ptr<ReportOutput> report = directory.CreateReport("OF-STATS");
    report->Write(std::string(70000, 'y'));
  }
  EXPECT_EQ(dir.Listing(), "OF-STATS\n");
  EXPECT_EQ(dir.ReadFile("OF-STATS"), "old");
  std::unique_ptr<ReportOutput> next = directory.CreateReport("OF-STATS");
  next->Write("next");
  next->Commit();
  EXPECT_EQ(dir.ReadFile("OF-STATS"), "next");
}

TEST(DiskReportTest, OnlyOneReportIsWrittenAtATime) {
  ScratchDirectory dir;
  DiskDirectory directory(dir.Path());
  std::unique_ptr<ReportOutput> first = directory.CreateReport("OF-STATS");
  EXPECT_THROW(directory.CreateReport("OTHER"), ErrorStop);
  EXPECT_EQ(dir.Listing(), "OF-STATS.lock\n");
  first.reset();
  EXPECT_EQ(dir.Listing(), "");
}

}  // namespace
}  // namespace ofstats
