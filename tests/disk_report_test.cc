// What the game directory on disk does the same way on every system: which
// entry a file name opens, and the report written beside the old one and put
// in place only when its output set is. The system-specific cases are in
// disk_directory_test.cc (POSIX) and windows_disk_directory_test.cc.
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "common/error_stop.h"
#include "platform/disk_directory.h"
#include "support/file_content.h"
#include "support/scratch_directory.h"
#include "support/sole_output.h"

namespace ofstats {
namespace {

using testing::Content;
using testing::ScratchDirectory;
using testing::StartSoleOutput;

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
    std::unique_ptr<ReportOutput> report = StartSoleOutput(directory, "OF-STATS");
    report->Write(std::string(70000, 'y'));
  }
  EXPECT_EQ(dir.Listing(), "OF-STATS\n");
  EXPECT_EQ(dir.ReadFile("OF-STATS"), "old");
  std::unique_ptr<ReportOutput> next = StartSoleOutput(directory, "OF-STATS");
  next->Write("next");
  next->Commit();
  EXPECT_EQ(dir.ReadFile("OF-STATS"), "next");
}

TEST(DiskReportTest, EveryOutputIsWrittenAtOnceButNoEighth) {
  ScratchDirectory dir;
  DiskDirectory directory(dir.Path());
  std::unique_ptr<ReportOutput> report = StartSoleOutput(directory, "OF-STATS");
  std::unique_ptr<ReportOutput> page = StartSoleOutput(directory, "page.html");
  std::unique_ptr<ReportOutput> data = StartSoleOutput(directory, "data.json");
  std::vector<std::unique_ptr<ReportOutput>> news;
  for (const char* name : {"runs.json", "news.atom", "NEWS.TXT", "NEWS.ANS"}) {
    news.push_back(StartSoleOutput(directory, name));
  }
  EXPECT_THROW(StartSoleOutput(directory, "OTHER"), ErrorStop);
  EXPECT_EQ(dir.Listing(),
            "NEWS.ANS.lock\nNEWS.TXT.lock\nOF-STATS.lock\ndata.json.lock\nnews.atom.lock\n"
            "page.html.lock\nruns.json.lock\n");
  news.clear();
  page->Write("page");
  page->Prepare();
  page->Commit();
  report.reset();
  EXPECT_EQ(dir.Listing(), "data.json.lock\npage.html\n");
  EXPECT_EQ(dir.ReadFile("page.html"), "page");
  data.reset();
  EXPECT_EQ(dir.Listing(), "page.html\n");
}

// Each case makes some entries, then opens "ORB02.DAT": the entry found, by
// its name on disk and its content, or none.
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

// The cases any folder can hold, and where the folder tells names apart by
// case, those that hold one name in several spellings.
std::vector<NameCase> NameCases() {
  std::vector<NameCase> cases{
      NameCase{"ExactName", {"ORB02.DAT"}, {}, "ORB02.DAT"},
      NameCase{"LowerCaseOnly", {"orb02.dat"}, {}, "orb02.dat"},
      NameCase{"MixedCaseOnly", {"oRb02.DaT"}, {}, "oRb02.DaT"},
      NameCase{"NoMatch", {"ORB2.DAT", "ORB02.DA", "ORB02.DATX", "XORB02.DAT"}, {}, nullptr},
      NameCase{"Directory", {}, {"ORB02.DAT"}, nullptr},
      NameCase{"DirectoryInAnotherCase", {}, {"orb02.dat"}, nullptr},
  };
#ifndef _WIN32
  const NameCase caseSensitive[] = {
      NameCase{
          "ExactNameBeforeOtherCases", {"orb02.dat", "ORB02.DAT", "Orb02.Dat"}, {}, "ORB02.DAT"},
      // Byte order: upper-case letters come before lower-case ones.
      NameCase{"FirstInByteOrder", {"orb02.dat", "oRB02.dat", "Orb02.dat"}, {}, "Orb02.dat"},
      // Only letters match in another case: "." is not a folded 0x0E.
      NameCase{"OnlyLettersFold",
               {"ORB02\x0E"
                "DAT",
                "orb02.dax"},
               {},
               nullptr},
      // The exact name is the entry taken, even when it is no file.
      NameCase{"ExactNameIsADirectory", {"orb02.dat"}, {"ORB02.DAT"}, nullptr},
      // The first match in byte order is taken, even when it is no file.
      NameCase{"FirstMatchIsADirectory", {"orb02.dat"}, {"Orb02.dat"}, nullptr},
      NameCase{"LaterMatchIsADirectory", {"Orb02.dat"}, {"orb02.dat"}, "Orb02.dat"},
  };
  cases.insert(cases.end(), std::begin(caseSensitive), std::end(caseSensitive));
#endif
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Names, OpenForReadingTest, ::testing::ValuesIn(NameCases()),
                         [](const ::testing::TestParamInfo<NameCase>& testInfo) {
                           return testInfo.param.Title;
                         });

TEST(DiskReportTest, TheReportIsWrittenBesideItAndPutInPlaceOnlyOnCommit) {
  ScratchDirectory dir;
  dir.WriteFile("OF-STATS", "old");
  DiskDirectory directory(dir.Path());
  {
    std::unique_ptr<ReportOutput> report = StartSoleOutput(directory, "OF-STATS");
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

}  // namespace
}  // namespace ofstats
