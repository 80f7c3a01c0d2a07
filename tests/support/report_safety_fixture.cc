/*
 * Fills two scratch directories with the same games, runs the program in one and takes the report
 * to expect from the other. For ExpectErrorStop a test takes the listing before the run, and calls
 * WriteEarlierReport first when a report should be there to survive.
 */
#include "support/report_safety_fixture.h"

#include <filesystem>

#include "run/run.h"
#include "support/game_file_builder.h"

namespace ofstats::testing {

const std::string kEarlierReport("an earlier report\r\n\xC9\xCD\xBB\x00\r\n", 24);

void ReportSafetyFixture::SetUp() {
  for (const ScratchDirectory* dir : {&dir_, &reference_}) {
    dir->WriteFile("ORB.EXE", "");
    dir->WriteFile("ORB02.DAT", SharedCountriesGameOf({"Zorro", "Anna Bell"}));
    dir->WriteFile("ORB05.DAT", SharedCountriesGameOf({"Kestrel", "Zorro"}));
  }
}

void ReportSafetyFixture::WriteEarlierReport() { dir_.WriteFile(kReportName, kEarlierReport); }

RunRecord ReportSafetyFixture::Run(const std::vector<std::string>& arguments) {
  return RunWholeOnDisk(dir_.Path(), arguments);
}

// Runs in reference_, so whatever a test has put in the way in dir_ does not touch this report.
std::string ReportSafetyFixture::ExpectedReport() {
  RunRecord outcome = RunWholeOnDisk(reference_.Path(), {"QUIET"});
  EXPECT_EQ(outcome.Status, 0) << outcome.Errors;
  return reference_.ReadFile(kReportName);
}

void ReportSafetyFixture::ExpectOneMessage(const std::string& errors) {
  // Needed before the last check, which an empty text would pass: find gives npos, and 0 - 1 wraps
  // round to the same value.
  ASSERT_FALSE(errors.empty());
  EXPECT_EQ(errors.substr(0, kErrorMark.size()), kErrorMark) << errors;
  EXPECT_EQ(errors.find('\n'), errors.size() - 1) << errors;
}

void ReportSafetyFixture::ExpectErrorStop(const RunRecord& outcome,
                                          const std::string& listingBefore,
                                          const std::string& words) {
  EXPECT_EQ(outcome.Status, 1);
  ExpectOneMessage(outcome.Errors);
  EXPECT_NE(outcome.Errors.find(words), std::string::npos) << outcome.Errors;
  EXPECT_EQ(dir_.Listing(), listingBefore);
  std::error_code error;
  const std::filesystem::path report = dir_.PathOf(kReportName);
  // symlink_status does not follow links, so the bytes are compared only when the entry itself is
  // a regular file, not when it is a link, a directory or absent.
  if (std::filesystem::is_regular_file(std::filesystem::symlink_status(report, error))) {
    EXPECT_EQ(dir_.ReadFile(kReportName), kEarlierReport);
  }
}

}  // namespace ofstats::testing
