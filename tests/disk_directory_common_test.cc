// The game directory on the disk of every system: which entry a file name
// opens, and the report written beside its old one and put in place only on
// Commit. What only one system has is tested in disk_directory_test.cc
// (POSIX) and windows_disk_directory_test.cc.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/disk_directory.h"
#include "support/scratch_directory.h"

namespace ofstats {
namespace {

using testing::ScratchDirectory;

// The whole content of a file, read through the InputFile interface.
std::string Content(InputFile& file) {
  std::string text;
  char buffer[7];  // small reads, so that several are needed
  while (size_t got = file.Read(buffer, sizeof buffer)) text.append(buffer, got);
  return text;
}

// Each case makes some entries, then opens "ORB02.DAT": the entry found, by
// its name on disk and its content, or none. A Windows folder does not tell
// names apart by case, so each case holds one spelling of the name at most.
struct NameCase {
  const char* Title;
  std::vector<std::string> Files;        // regular files; each holds its own name
  std::vector<std::string> Directories;  // empty directories
  const char* Found;                     // nullptr: counts as missing
};

void PrintTo(const NameCase& c, std::ostream* out) { *out << c.Title; }

class OpenForReadingTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(OpenForReadingTest, FindsTheEntryAndGivesItsNameOnDisk) {
  ScratchDirectory dir;
  for (const auto& name : GetParam().Files) dir.WriteFile(name, name);
  for (const auto& name : GetParam().Directories) {
    ASSERT_TRUE(std::filesystem::create_directory(dir.PathOf(name)));
  }
  DiskDirectory directory(dir.Path());
  std::unique_ptr<InputFile> file = directory.OpenForReading("ORB02.DAT");
  if (GetParam().Found == nullptr) {
    EXPECT_EQ(file, nullptr);
    return;
  }
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->Name(), GetParam().Found);
  EXPECT_EQ(Content(*file), GetParam().Found);
}

INSTANTIATE_TEST_SUITE_P(
    Names, OpenForReadingTest,
    ::testing::Values(
        NameCase{"ExactName", {"ORB02.DAT"}, {}, "ORB02.DAT"},
        NameCase{"LowerCaseOnly", {"orb02.dat"}, {}, "orb02.dat"},
        NameCase{"MixedCaseOnly", {"oRb02.DaT"}, {}, "oRb02.DaT"},
        NameCase{"NoMatch", {"ORB2.DAT", "ORB02.DA", "ORB02.DATX", "XORB02.DAT"}, {}, nullptr},
        NameCase{"Directory", {}, {"ORB02.DAT"}, nullptr},
        NameCase{"DirectoryInAnotherCase", {}, {"orb02.dat"}, nullptr}),
    [](const ::testing::TestParamInfo<NameCase>& testInfo) { return testInfo.param.Title; });

TEST(DiskDirectoryTest, TheReportIsWrittenBesideItAndPutInPlaceOnlyOnCommit) {
  ScratchDirectory dir;
  dir.WriteFile("OF-STATS", "old");
  DiskDirectory directory(dir.Path());
  {
    std::unique_ptr<ReportOutput> report = directory.CreateReport("OF-STATS");
    EXPECT_EQ(dir.Listing(), "OF-STATS\nOF-STATS.lock\n");
    report->Write("new ");
    report->Write(std::string(100000, 'x'));  // more than the writer holds back
    report->Write("end");
    EXPECT_EQ(dir.ReadFile("OF-STATS"), "old");
    report->Commit();
    EXPECT_EQ(dir.Listing(), "OF-STATS\n");
  }
  EXPECT_EQ(dir.ReadFile("OF-STATS"), "new " + std::string(100000, 'x') + "end");
}

TEST(DiskDirectoryTest, AReportGivenUpBeforeCommitLeavesTheOldOneAndNoOtherFile) {
  ScratchDirectory dir;
  dir.WriteFile("OF-STATS", "old");
  DiskDirectory directory(dir.Path());
  {
    std::unique_ptr<ReportOutput> report = directory.CreateReport("OF-STATS");
    report->Write(std::string(100000, 'x'));
  }
  EXPECT_EQ(dir.Listing(), "OF-STATS\n");
  EXPECT_EQ(dir.ReadFile("OF-STATS"), "old");
}

}  // namespace
}  // namespace ofstats
