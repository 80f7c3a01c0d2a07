// Whole runs through the program's entry in a scratch game directory of two
// games, for the tests that the report is replaced whole or not at all. A
// second directory with the same files gives the report that a replaced one
// is compared with. The same on every system; each system's own tests derive
// from it.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/report_text.h"
#include "support/scratch_directory.h"
#include "support/whole_run.h"

namespace ofstats::testing {

// The report a run finds: a few bytes that no run writes.
extern const std::string kEarlierReport;

class ReportSafetyFixture : public ::testing::Test {
 protected:
  // Writes ORB.EXE and two games into both directories.
  void SetUp() override;

  void WriteEarlierReport();

  // A whole run in the game directory.
  RunRecord Run(const std::vector<std::string>& arguments = {"QUIET"});

  // The report a run of the same games writes where nothing is in its way.
  std::string ExpectedReport();

  // Exactly one message, one line long, that begins with kErrorMark.
  static void ExpectOneMessage(const std::string& errors);

  // Status 1, one message holding `words`, the directory's entries as they
  // were, and a report that is a file still holding kEarlierReport when one
  // was there.
  void ExpectErrorStop(const RunRecord& outcome, const std::string& listingBefore,
                       const std::string& words);

  ScratchDirectory dir_;
  ScratchDirectory reference_;
};

}  // namespace ofstats::testing
