// The outputs of a run put in place together, against the layer in memory:
// every file renamed in one step with the ending signals held back, each
// earlier version kept beside its file until all are in place; a failure
// at each point leaves every file as it was, with one true message, and no
// file behind; each output named for what it is.
#include "files/output_set.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "common/error_stop.h"
#include "files/report_replacement.h"
#include "support/fake_system_files.h"

namespace ofstats {
namespace {

using testing::FakeSystemFiles;
using testing::FileCall;

const std::string kReportPath = "games/OF-STATS";
const std::string kPagePath = "games/page.html";
const std::string kDataPath = "games/data.json";

using Files = std::map<std::string, std::string>;

class OutputSetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    files_.Entries[kReportPath] = {FileKind::Regular, "old report", {}};
    files_.Entries[kPagePath] = {FileKind::Regular, "old page", {}};
    files_.Entries[kDataPath] = {FileKind::Regular, "old data", {}};
  }

  // Writes and puts in place the report and, when `all`, the page and the
  // data; the words of the error stop, or "" when there was none.
  std::string PutInPlace(bool all = true) {
    try {
      std::unique_ptr<OutputSet> outputs =
          StartOutputSet(files_, [](const std::string& name) { return "games/" + name; });
      outputs->Add(kReportOutput, "OF-STATS").Write("new report");
      if (all) {
        outputs->Add(kWebPageOutput, "page.html").Write("new page");
        outputs->Add(kDataOutput, "data.json").Write("new data");
      }
      outputs->PutInPlaceTogether();
    } catch (const ErrorStop& stop) {
      return stop.what();
    }
    return "";
  }

  Files Contents() const {
    Files files;
    for (const auto& [path, entry] : files_.Entries) files[path] = entry.Bytes;
    return files;
  }

  // The log from the holding of the signals to their release.
  std::vector<std::string> Step() const {
    auto hold = std::find(files_.Log.begin(), files_.Log.end(), "HoldEndings");
    auto release = std::find(files_.Log.begin(), files_.Log.end(), "ReleaseEndings");
    EXPECT_NE(hold, files_.Log.end());
    EXPECT_NE(release, files_.Log.end());
    return {hold, release == files_.Log.end() ? release : release + 1};
  }

  FakeSystemFiles files_;
};

const Files kNewFiles = {
    {kReportPath, "new report"}, {kPagePath, "new page"}, {kDataPath, "new data"}};

TEST_F(OutputSetTest, RenamesEveryFileInOneStepWithTheEarlierVersionsKeptUntilAllAreInPlace) {
  EXPECT_EQ(PutInPlace(), "");
  EXPECT_EQ(Contents(), kNewFiles);
  const std::vector<std::string> step = {
      "HoldEndings",
      "Stat " + kReportPath,
      "CheckWritable " + kReportPath,
      "RemoveFile " + kReportPath + ".earlier",
      "Stat " + kPagePath,
      "CheckWritable " + kPagePath,
      "RemoveFile " + kPagePath + ".earlier",
      "Stat " + kDataPath,
      "CheckWritable " + kDataPath,
      "RemoveFile " + kDataPath + ".earlier",
      "KeepBeside " + kReportPath + " " + kReportPath + ".earlier",
      "PutInPlace " + kReportPath,
      "KeepBeside " + kPagePath + " " + kPagePath + ".earlier",
      "PutInPlace " + kPagePath,
      "PutInPlace " + kDataPath,
      "RemoveFile " + kReportPath + ".earlier",
      "RemoveFile " + kPagePath + ".earlier",
      "ReleaseEndings"};
  EXPECT_EQ(Step(), step);
  // Every file was made durable before the step.
  const auto hold = std::find(files_.Log.begin(), files_.Log.end(), "HoldEndings");
  EXPECT_EQ(std::count(files_.Log.begin(), hold, "Sync"), 3);
}

TEST_F(OutputSetTest, FirstFilesAreRemovedAgainWhenTheStepFails) {
  files_.Entries.clear();
  files_.FailAt(FileCall::PutInPlace, 3, {FailureKind::Other, "Cross-device"});
  EXPECT_EQ(PutInPlace(),
            "The data data.json cannot be put in place (Cross-device); every file is left as it "
            "was.");
  EXPECT_EQ(Contents(), Files{});
  EXPECT_EQ(files_.Calls(FileCall::KeepBeside), 0);
}

TEST_F(OutputSetTest, EarlierVersionsThatAKilledRunLeftAreRemovedFirst) {
  files_.Entries[kReportPath + ".earlier"] = {FileKind::Regular, "older report", {}};
  files_.Entries[kDataPath + ".earlier"] = {FileKind::Regular, "older data", {}};
  EXPECT_EQ(PutInPlace(), "");
  EXPECT_EQ(Contents(), kNewFiles);
}

TEST_F(OutputSetTest, AReportAloneKeepsNoEarlierVersionAndSaysWhatIsLeft) {
  files_.FailAt(FileCall::PutInPlace, 1, {FailureKind::Other, "Cross-device"});
  const Files before = Contents();
  EXPECT_EQ(PutInPlace(false),
            "The report OF-STATS cannot be put in place (Cross-device); an earlier report is left "
            "as it was.");
  EXPECT_EQ(Contents(), before);
  EXPECT_EQ(files_.Calls(FileCall::KeepBeside), 0);
}

struct StepFailure {
  const char* Title;
  FileCall Call;
  int At;
  Failure Fault;
  const char* Message;
};

void PrintTo(const StepFailure& c, std::ostream* out) { *out << c.Title; }

// Each failure with the earlier versions kept as second names and, where
// the system makes none, moved aside.
class StepFailureTest : public OutputSetTest,
                        public ::testing::WithParamInterface<std::tuple<StepFailure, bool>> {};

TEST_P(StepFailureTest, LeavesEveryFileAsItWasWithOneTrueMessage) {
  const StepFailure& failure = std::get<0>(GetParam());
  files_.KeepsByMoving = std::get<1>(GetParam());
  const Files before = Contents();
  files_.FailAt(failure.Call, failure.At, failure.Fault);
  EXPECT_EQ(PutInPlace(), failure.Message);
  EXPECT_EQ(files_.Calls(failure.Call), failure.At) << "the fault was not reached";
  EXPECT_EQ(Contents(), before);
  if (failure.Call != FileCall::Sync) {
    EXPECT_EQ(files_.Log.back(), "Remove " + kDataPath + ".lock") << "the step is not over";
    EXPECT_EQ(std::count(files_.Log.begin(), files_.Log.end(), "ReleaseEndings"), 1);
  }
}

const char kEveryFile[] = "; every file is left as it was.";

INSTANTIATE_TEST_SUITE_P(
    EachPoint, StepFailureTest,
    ::testing::Combine(
        ::testing::Values(
            StepFailure{"PageCannotBeMadeDurable",
                        FileCall::Sync,
                        2,
                        {FailureKind::InputOutput, "EIO"},
                        "The web page page.html cannot be flushed to disk (EIO); every file is "
                        "left as it was."},
            StepFailure{"StatOfTheData",
                        FileCall::Stat,
                        9,  // three at the start, three made durable, then the step
                        {FailureKind::InputOutput, "EIO"},
                        "The data data.json cannot be replaced (EIO); every file is left as it "
                        "was."},
            StepFailure{"PageHeldByAnotherProgram",
                        FileCall::CheckWritable,
                        5,
                        {FailureKind::SharingViolation, "Shared"},
                        "The web page page.html is in use by another program (Shared); every "
                        "file is left as it was."},
            StepFailure{"DataMadeReadOnly",
                        FileCall::CheckWritable,
                        6,
                        {FailureKind::Permission, "Denied"},
                        "The data data.json is not writable (Denied); every file is left as it "
                        "was."},
            StepFailure{"StaleEarlierVersionStays",
                        FileCall::RemoveFile,
                        2,
                        {FailureKind::Permission, "Denied"},
                        "The web page page.html cannot be put in place (games/page.html.earlier, "
                        "left "
                        "by a run that was stopped, cannot be removed: Denied); every file is "
                        "left as it was."},
            StepFailure{"ReportNotKept",
                        FileCall::KeepBeside,
                        1,
                        {FailureKind::Other, "Too many links"},
                        "The report OF-STATS cannot be put in place (its earlier version cannot "
                        "be kept as games/OF-STATS.earlier: Too many links); every file is left "
                        "as it was."},
            StepFailure{"PageNotKept",
                        FileCall::KeepBeside,
                        2,
                        {FailureKind::Other, "No space"},
                        "The web page page.html cannot be put in place (its earlier version "
                        "cannot be kept as games/page.html.earlier: No space); every file is "
                        "left as it was."},
            StepFailure{"FirstRename",
                        FileCall::PutInPlace,
                        1,
                        {FailureKind::PermissionOrHeldOpen, "Access is denied"},
                        "The report OF-STATS cannot be put in place (Access is denied; another "
                        "program may hold it open); every file is left as it was."},
            StepFailure{"SecondRename",
                        FileCall::PutInPlace,
                        2,
                        {FailureKind::Other, "Cross-device"},
                        "The web page page.html cannot be put in place (Cross-device); every "
                        "file is left as it was."},
            StepFailure{"LastRename",
                        FileCall::PutInPlace,
                        3,
                        {FailureKind::SharingViolation, "Shared"},
                        "The data data.json cannot be put in place (Shared); every file is left "
                        "as it was."}),
        ::testing::Bool()),
    [](const ::testing::TestParamInfo<std::tuple<StepFailure, bool>>& testInfo) {
      return std::string(std::get<0>(testInfo.param).Title) +
             (std::get<1>(testInfo.param) ? "_MovedAside" : "_SecondName");
    });

TEST_F(OutputSetTest, AFileThatCannotBePutBackIsNamedWithWhereItsEarlierVersionIs) {
  files_.FailAt(FileCall::PutInPlace, 3, {FailureKind::Other, "Cross-device"});
  // The page is put back first, the latest in place.
  files_.FailAt(FileCall::Rename, 1, {FailureKind::InputOutput, "EIO"});
  EXPECT_EQ(PutInPlace(),
            "The data data.json cannot be put in place (Cross-device); the web page page.html "
            "cannot be put back (EIO): its earlier version is games/page.html.earlier; every "
            "other file is left as it was.");
  EXPECT_EQ(Contents(), (Files{{kReportPath, "old report"},
                               {kPagePath, "new page"},
                               {kPagePath + ".earlier", "old page"},
                               {kDataPath, "old data"}}));
}

// The call of the log line `line` ("Rename a b") and how many of its kind
// came before it, counted in `seen`.
std::pair<FileCall, int> CallOf(const std::string& line, std::map<FileCall, int>& seen) {
  const std::string name = line.substr(0, line.find(' '));
  for (int call = 0; call <= static_cast<int>(FileCall::IdentityOf); ++call) {
    const FileCall which = static_cast<FileCall>(call);
    if (name == testing::NameOf(which)) return {which, ++seen[which]};
  }
  ADD_FAILURE() << "no call named " << name;
  return {FileCall::List, 0};
}

// Where a file that another program holds keeps its names (Windows), each
// output is opened by another program, without sharing, before each call
// of the step in turn: either the run puts every file in place, or every
// file is as it was before, with no earlier version left beside any.
TEST_F(OutputSetTest, AFileHeldDuringTheStepLeavesNoEarlierVersionBehind) {
  files_.HeldKeepsNames = true;
  ASSERT_EQ(PutInPlace(), "");
  // Moved aside, not given a second name.
  EXPECT_EQ(files_.Calls(FileCall::KeepBeside), 0);
  EXPECT_NE(std::find(files_.Log.begin(), files_.Log.end(),
                      "Rename " + kReportPath + " " + kReportPath + ".earlier"),
            files_.Log.end());
  std::vector<std::pair<FileCall, int>> points;
  std::map<FileCall, int> seen;
  bool inStep = false;
  for (const std::string& line : files_.Log) {
    const std::pair<FileCall, int> point = CallOf(line, seen);
    inStep = inStep || point.first == FileCall::HoldEndings;
    if (inStep) points.push_back(point);
  }
  ASSERT_GT(points.size(), 10u);
  for (const std::string& held : {kReportPath, kPagePath, kDataPath}) {
    int stopped = 0;
    for (const auto& [call, at] : points) {
      SCOPED_TRACE(held + " held before " + testing::NameOf(call) + " " + std::to_string(at));
      files_ = FakeSystemFiles{};
      SetUp();
      files_.HeldKeepsNames = true;
      files_.HoldOpenAt = FakeSystemFiles::Holder{call, at, held};
      const Files before = Contents();
      const std::string message = PutInPlace();
      if (message.empty()) {
        EXPECT_EQ(Contents(), kNewFiles);
        continue;
      }
      ++stopped;
      EXPECT_EQ(Contents(), before) << message;
      EXPECT_NE(message.find("Held by another program"), std::string::npos) << message;
      EXPECT_NE(message.find("); every file is left as it was."), std::string::npos) << message;
    }
    EXPECT_GT(stopped, 1) << held << ": no run was stopped";
  }
}

TEST_F(OutputSetTest, ASecondNameThatCannotBeRemovedAgainIsNamed) {
  files_.FailAt(FileCall::PutInPlace, 2, {FailureKind::Other, "Cross-device"});
  // Three removals of what a stopped run left, then the page's second name.
  files_.FailAt(FileCall::RemoveFile, 4, {FailureKind::InputOutput, "EIO"});
  EXPECT_EQ(PutInPlace(),
            "The web page page.html cannot be put in place (Cross-device); "
            "games/page.html.earlier, a second name of the web page page.html as it was, cannot "
            "be removed (EIO); every other file is left as it was.");
  EXPECT_EQ(Contents(), (Files{{kReportPath, "old report"},
                               {kPagePath, "old page"},
                               {kPagePath + ".earlier", "old page"},
                               {kDataPath, "old data"}}));
}

TEST_F(OutputSetTest, AWriteFailureOfAnyOutputSaysThatEveryFileIsLeft) {
  files_.FailAt(FileCall::Write, 1, {FailureKind::Other, "Disk full"});
  const Files before = Contents();
  EXPECT_EQ(PutInPlace(),
            std::string("The report OF-STATS cannot be written (Disk full)") + kEveryFile);
  EXPECT_EQ(Contents(), before);
}

TEST_F(OutputSetTest, AnOutputNamedAsAnotherOnesEarlierVersionIsRefused) {
  for (bool pageFirst : {false, true}) {
    SCOPED_TRACE(pageFirst ? "the page first" : "the report first");
    FakeSystemFiles files;
    std::unique_ptr<OutputSet> outputs =
        StartOutputSet(files, [](const std::string& name) { return "games/" + name; });
    try {
      if (pageFirst) outputs->Add(kWebPageOutput, "OF-STATS.earlier");
      outputs->Add(kReportOutput, "OF-STATS");
      if (!pageFirst) outputs->Add(kWebPageOutput, "OF-STATS.earlier");
      ADD_FAILURE() << "no error stop";
    } catch (const ErrorStop& stop) {
      EXPECT_EQ(std::string(stop.what()),
                "The web page OF-STATS.earlier cannot be replaced: games/OF-STATS.earlier is "
                "where the report OF-STATS is kept while the files are put in place; nothing is "
                "written.");
    }
    outputs.reset();
    EXPECT_TRUE(files.Entries.empty());
  }
}

struct KindCase {
  const OutputKind& Kind;
  std::string Name;
  std::string Replaced;  // a failure of the file alone
  std::string Missing;   // its folder missing
};

TEST(OutputKindTest, EachOutputIsNamedForWhatItIs) {
  const std::vector<KindCase> cases = {
      {kReportOutput, "OF-STATS",
       "The report OF-STATS cannot be written (EIO); an earlier report is left as it was.",
       "so the report OF-STATS cannot be replaced"},
      {kWebPageOutput, "page.html",
       "The web page page.html cannot be written (EIO); an earlier web page is left as it was.",
       "so the web page page.html cannot be replaced"},
      {kDataOutput, "data.json",
       "The data data.json cannot be written (EIO); the earlier data is left as it was.",
       "so the data data.json cannot be replaced"},
  };
  for (const KindCase& c : cases) {
    SCOPED_TRACE(c.Name);
    FakeSystemFiles files;
    files.FailAt(FileCall::Write, 1, {FailureKind::InputOutput, "EIO"});
    try {
      std::unique_ptr<FileReplacement> output =
          StartReplacement(files, c.Kind, c.Name, "games/" + c.Name);
      output->Write("new");
      output->Commit();
      ADD_FAILURE() << "no error stop";
    } catch (const ErrorStop& stop) {
      EXPECT_EQ(std::string(stop.what()), c.Replaced);
    }
    files.FailAt(FileCall::CheckFolderWritable, 2, {FailureKind::Missing, "No such directory"});
    try {
      StartReplacement(files, c.Kind, c.Name, "games/" + c.Name);
      ADD_FAILURE() << "no error stop";
    } catch (const ErrorStop& stop) {
      EXPECT_EQ(std::string(stop.what()), "The directory /srv/orbis/games does not exist, " +
                                              c.Missing + "; nothing is written.");
    }
    EXPECT_TRUE(files.Entries.empty());
  }
}

}  // namespace
}  // namespace ofstats
