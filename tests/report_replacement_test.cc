// The report's replacement against the layer in memory: for each call that
// can fail, at each point, the run stops with one message, the earlier
// report keeps its bytes and no file is left; the checks before anything is
// written, the lock's taking over, the flushes, the owner and mode and the
// order of the commit.
#include "files/report_replacement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "common/error_stop.h"
#include "support/fake_system_files.h"

namespace ofstats {
namespace {

using testing::FakeSystemFiles;
using testing::FileCall;

// The path handed to StartReportReplacement. The messages name the report by the separate
// "OF-STATS" argument instead, and name its folder by the full path the layer reports, here
// /srv/orbis/games.
const std::string kReport = "games/OF-STATS";
// The report's path with ".lock" added. This file is both the lock and the place where the new
// bytes gather; the commit puts it in the report's place, so after a success no entry stands under
// this name.
const std::string kLock = "games/OF-STATS.lock";
const std::string kEarlier = "an earlier report\r\n";
// The mode is octal, as the leading 0 says. The commit test looks for these values on the new
// report, which shows that they were carried over from the earlier one.
const FileOwnership kOldOwnership{7, 8, 0604};

// A new report of three 64 KiB flushes and a rest.
const std::string kNewReport = std::string(3 * 65536 + 100, 'n');

// GoogleTest builds a fresh fixture for each test, so entries, log and armed faults do not leak
// between tests. A test that loops over cases in one body has to reset files_ itself.
class ReportReplacementTest : public ::testing::Test {
 protected:
  // Leaves the earlier report as the one entry. Loops that assign a new FakeSystemFiles call this
  // by hand, since GoogleTest runs it once per test and not once per pass.
  void SetUp() override { files_.Entries[kReport] = {FileKind::Regular, kEarlier, kOldOwnership}; }

  // Writes kNewReport in pieces of 1000 bytes and commits it; the words of
  // the error stop, or "" when there was none.
  std::string Replace() {
    try {
      // Declared inside the try block so that an error stop destroys the report before the handler
      // runs. When the words come back to the test, the clean-up is done and Files() shows the
      // final state.
      std::unique_ptr<ReportOutput> report = StartReportReplacement(files_, "OF-STATS", kReport);
      // 1000 does not divide 65536, so the pieces do not line up with a flush: 65 pieces make
      // 65000 bytes, 66 make 66000. The 196708 bytes take 197 pieces, and substr cuts the last one
      // to 708.
      for (size_t at = 0; at < kNewReport.size(); at += 1000) {
        report->Write(std::string_view(kNewReport).substr(at, 1000));
      }
      report->Commit();
    } catch (const ErrorStop& stop) {
      // Any other kind of exception passes through and fails the test, so a returned text stands
      // for an error stop.
      return stop.what();
    }
    return "";
  }

  // The entries as a test compares them: path and bytes.
  std::map<std::string, std::string> Files() const {
    std::map<std::string, std::string> files;
    // Kind and ownership are left out, so tests that care about them read Entries directly. A lock
    // left behind shows up as an extra key, which is how comparing the whole map proves that no
    // file is left.
    for (const auto& [path, entry] : files_.Entries) files[path] = entry.Bytes;
    return files;
  }

  // Outlives the reports made in the test bodies, which still call into it when they are destroyed
  // to remove their lock.
  FakeSystemFiles files_;
};

// One fault and the full text expected from it. The failure's kind and the call it strikes choose
// the sentence; the system's own words usually appear in the parentheses, but a missing folder is
// reported without them.
struct FailureCase {
  // Also becomes the last part of the test's name, so it must be unique in the list and hold no
  // spaces or punctuation.
  const char* Title;
  FileCall Call;
  int At;  // the call that fails, 1 = the first
  Failure Fault;
  const char* Message;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// FailureCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.Title; }

// Joins the fixture with the parameter, so a TEST_P body has both files_ with the earlier report
// and GetParam().
class FailingCallTest : public ReportReplacementTest,
                        public ::testing::WithParamInterface<FailureCase> {};

TEST_P(FailingCallTest, StopsWithOneMessageAndLeavesTheEarlierReportAlone) {
  // Taken before the run, so it holds the earlier report alone. Equality at the end therefore
  // proves two things: the report's bytes are unchanged and the lock file is gone.
  const std::map<std::string, std::string> before = Files();
  files_.FailAt(GetParam().Call, GetParam().At, GetParam().Fault);
  EXPECT_EQ(Replace(), GetParam().Message);
  // Exact equality also rules out a second try after the failure. In WriteInTheMiddle the third
  // write fails, and a fourth would make the count 4.
  EXPECT_EQ(files_.Calls(GetParam().Call), GetParam().At) << "the fault was not reached";
  EXPECT_EQ(Files(), before);
}

// The cases follow the run. Up to the lock most messages end in "nothing is written"; from the
// first write on they say that an earlier report is left as it was. The same kind can read
// differently by call: PermissionOrHeldOpen blames the folder when the lock is refused, but on a
// write or the putting in place it adds that another program may hold the file open.
INSTANTIATE_TEST_SUITE_P(
    EachCall, FailingCallTest,
    ::testing::Values(
        FailureCase{"ResolveLinks",
                    FileCall::ResolveLinks,
                    1,
                    {FailureKind::Other, "Loop"},
                    "The report OF-STATS cannot be replaced (Loop)."},
        FailureCase{"StatOfTheReport",
                    FileCall::Stat,
                    1,
                    {FailureKind::Permission, "Denied"},
                    "The report OF-STATS cannot be replaced (Denied)."},
        FailureCase{"CheckWritable",
                    FileCall::CheckWritable,
                    1,
                    {FailureKind::Permission, "Denied"},
                    "The report OF-STATS is not writable (Denied); nothing is written."},
        FailureCase{"CheckWritableHeldByAnotherProgram",
                    FileCall::CheckWritable,
                    1,
                    {FailureKind::SharingViolation, "Shared"},
                    "The report OF-STATS is in use by another program (Shared); nothing is "
                    "written."},
        FailureCase{"CheckFolderWritable",
                    FileCall::CheckFolderWritable,
                    1,
                    {FailureKind::Permission, "Denied"},
                    "The directory /srv/orbis/games cannot be written (Denied), so the report "
                    "OF-STATS cannot be replaced; nothing is written."},
        FailureCase{"FolderMissing",
                    FileCall::CheckFolderWritable,
                    1,
                    {FailureKind::Missing, "No such file or directory"},
                    "The directory /srv/orbis/games does not exist, so the report OF-STATS "
                    "cannot be replaced; nothing is written."},
        FailureCase{"LockHeldElsewhere",
                    FileCall::CreateAndLock,
                    1,
                    {FailureKind::HeldElsewhere, "Busy"},
                    "The report OF-STATS cannot be replaced now: games/OF-STATS.lock is held by "
                    "another run of OF-STATS; nothing is written."},
        FailureCase{"LockCannotBeMade",
                    FileCall::CreateAndLock,
                    1,
                    {FailureKind::Other, "Is a directory"},
                    "The lock file games/OF-STATS.lock cannot be made (Is a directory), so the "
                    "report OF-STATS cannot be replaced; nothing is written."},
        FailureCase{"LockWithoutItsFolder",
                    FileCall::CreateAndLock,
                    1,
                    {FailureKind::Missing, "Path not found"},
                    "The directory /srv/orbis/games does not exist, so the report OF-STATS "
                    "cannot be replaced; nothing is written."},
        // Refused where no lock file stands: the folder takes no entry.
        FailureCase{"LockRefusedInTheFolder",
                    FileCall::CreateAndLock,
                    1,
                    {FailureKind::PermissionOrHeldOpen, "Access is denied"},
                    "The directory /srv/orbis/games cannot be written (Access is denied), so the "
                    "report OF-STATS cannot be replaced; nothing is written."},
        FailureCase{"LockCannotBeEmptied",
                    FileCall::Empty,
                    1,
                    {FailureKind::InputOutput, "EIO"},
                    "The lock file games/OF-STATS.lock cannot be made (EIO), so the report "
                    "OF-STATS cannot be replaced; nothing is written."},
        FailureCase{"FirstWrite",
                    FileCall::Write,
                    1,
                    {FailureKind::Other, "Disk full"},
                    "The report OF-STATS cannot be written (Disk full); an earlier report is "
                    "left as it was."},
        FailureCase{"WriteInTheMiddle",
                    FileCall::Write,
                    3,
                    {FailureKind::InputOutput, "EIO"},
                    "The report OF-STATS cannot be written (EIO); an earlier report is left as "
                    "it was."},
        FailureCase{"WriteRefused",
                    FileCall::Write,
                    2,
                    {FailureKind::PermissionOrHeldOpen, "Access is denied"},
                    "The report OF-STATS cannot be written (Access is denied; another program "
                    "may hold it open); an earlier report is left as it was."},
        FailureCase{"Sync",
                    FileCall::Sync,
                    1,
                    {FailureKind::InputOutput, "EIO"},
                    "The report OF-STATS cannot be flushed to disk (EIO); an earlier report is "
                    "left as it was."},
        FailureCase{"PutInPlace",
                    FileCall::PutInPlace,
                    1,
                    {FailureKind::Other, "Cross-device"},
                    "The report OF-STATS cannot be put in place (Cross-device); an earlier "
                    "report is left as it was."},
        FailureCase{"PutInPlaceRefused",
                    FileCall::PutInPlace,
                    1,
                    {FailureKind::PermissionOrHeldOpen, "Access is denied"},
                    "The report OF-STATS cannot be put in place (Access is denied; another "
                    "program may hold it open); an earlier report is left as it was."}),
    [](const ::testing::TestParamInfo<FailureCase>& testInfo) { return testInfo.param.Title; });

TEST_F(ReportReplacementTest, ReplacesTheReportInFlushesOf64KiBAndLeavesNothingElse) {
  EXPECT_EQ(Replace(), "");
  // The map has one key: the lock file has become the report and was not copied beside it.
  EXPECT_EQ(Files(), (std::map<std::string, std::string>{{kReport, kNewReport}}));
}

TEST_F(ReportReplacementTest, HoldsTheBytesBackUntil64KiBAreThere) {
  files_.WriteLimit = 5000;  // short writes are written on
  std::unique_ptr<ReportOutput> report = StartReportReplacement(files_, "OF-STATS", kReport);
  // One byte short of the 65536 that set off a flush, so everything is still held back.
  report->Write(std::string(65535, 'a'));
  EXPECT_EQ(files_.Calls(FileCall::Write), 0);
  report->Write("b");
  // The bytes land in the lock file; the report's path is not touched before the commit.
  EXPECT_EQ(files_.Entries.at(kLock).Bytes, std::string(65535, 'a') + "b");
  // 13 writes of 5000 make 65000 bytes, and the fourteenth takes the remaining 536.
  EXPECT_EQ(files_.Calls(FileCall::Write), 14);  // 13 of 5000 bytes and the rest
  // Starts a new, nearly empty buffer. This byte reaches the file through Commit, which has to
  // write out what is still held.
  report->Write("c");
  report->Commit();
  EXPECT_EQ(files_.Entries.at(kReport).Bytes, std::string(65535, 'a') + "bc");
}

TEST_F(ReportReplacementTest, APieceOfAFlushOrMoreIsWrittenAtOnceAfterWhatWasHeldBack) {
  std::unique_ptr<ReportOutput> report = StartReportReplacement(files_, "OF-STATS", kReport);
  report->Write("head ");
  EXPECT_EQ(files_.Calls(FileCall::Write), 0);
  const std::string page(100000, 'p');
  // 100000 bytes are more than a flush, so the piece is not gathered first. The five bytes held
  // back must go out before it, or the report would be out of order.
  report->Write(page);
  EXPECT_EQ(files_.Entries.at(kLock).Bytes, "head " + page);
  EXPECT_EQ(files_.Calls(FileCall::Write), 2);  // what was held back, then the piece
  report->Write(" tail");
  // The tail is short and is held again, so the count stays at 2 until the commit.
  EXPECT_EQ(files_.Calls(FileCall::Write), 2);
  report->Commit();
  EXPECT_EQ(files_.Entries.at(kReport).Bytes, "head " + page + " tail");
}

TEST_F(ReportReplacementTest, CommitsInOrderFlushOwnerSyncRename) {
  EXPECT_EQ(Replace(), "");
  // The last five calls are the whole commit, beginning with the write of the held rest.
  std::vector<std::string> commit(files_.Log.end() - 5, files_.Log.end());
  // The earlier report is looked at anew here for its ownership. Ownership and sync both come
  // before the rename: otherwise the report could appear under a new file's owner and mode, or a
  // crash could leave the new name pointing to bytes that never reached the disk.
  EXPECT_EQ(commit, (std::vector<std::string>{"Write", "Stat " + kReport, "TakeOwnership old",
                                              "Sync", "PutInPlace " + kReport}));
  EXPECT_EQ(files_.Entries.at(kReport).Ownership.Bits, kOldOwnership.Bits);
  EXPECT_EQ(files_.Entries.at(kReport).Ownership.Owner, kOldOwnership.Owner);
}

TEST_F(ReportReplacementTest, AFirstReportGetsTheOwnershipOfANewFile) {
  // Removes the report that SetUp placed, so there is no ownership to take over.
  files_.Entries.clear();
  // A lock file by itself does not block a run; what counts is whether it can be locked. The
  // leftover is taken over and its old bytes must not show in the new report.
  files_.Entries[kLock] = {FileKind::Regular, "left by a killed run", kOldOwnership};
  EXPECT_EQ(Replace(), "");
  EXPECT_EQ(Files(), (std::map<std::string, std::string>{{kReport, kNewReport}}));
  // The leftover lock carried kOldOwnership, yet the report is expected with the bits of a new
  // file: what a killed run left is not taken for the earlier report's ownership.
  EXPECT_EQ(files_.Entries.at(kReport).Ownership.Bits, files_.NewFileOwnership.Bits);
}

TEST_F(ReportReplacementTest, ALinkedReportIsReplacedWhereItLeadsWithItsLockBesideIt) {
  files_.Entries.clear();
  files_.Entries["store/current"] = {FileKind::Regular, kEarlier, kOldOwnership};
  // Links are kept apart from Entries, so Files() lists the target and not the link.
  files_.Links[kReport] = "store/current";
  EXPECT_EQ(Replace(), "");
  EXPECT_EQ(Files(), (std::map<std::string, std::string>{{"store/current", kNewReport}}));
  // The log is searched because the lock is gone from Entries after the commit. The lock's name
  // comes from the resolved path, which puts it in the folder where the rename takes place.
  EXPECT_NE(std::find(files_.Log.begin(), files_.Log.end(), "CreateAndLock store/current.lock"),
            files_.Log.end());
}

TEST_F(ReportReplacementTest, AReportThatIsNoRegularFileIsRefusedBeforeAnythingIsWritten) {
  for (FileKind kind : {FileKind::Directory, FileKind::Other}) {
    // Only the kind changes; the entry stays in place through both passes.
    files_.Entries[kReport].Kind = kind;
    // files_ is kept from one pass to the next, so without this the second log would begin with
    // the calls of the first.
    files_.Log.clear();
    EXPECT_EQ(Replace(),
              "The report OF-STATS is not a regular file, so it cannot be replaced; nothing is "
              "written.");
    // Looked at once the lock is taken, which is given up again.
    EXPECT_EQ(files_.Log,
              (std::vector<std::string>{"ResolveLinks " + kReport, "CheckFolderWritable games",
                                        "CreateAndLock " + kLock, "Empty", "Stat " + kReport,
                                        "Remove " + kLock}));
    EXPECT_EQ(files_.Entries.count(kLock), 0u);
  }
}

// Looking first would allow another run to replace the report between the look and the lock, and
// the checks would then hold for a file that is no longer there.
TEST_F(ReportReplacementTest, TheLockIsTakenBeforeTheReportIsLookedAt) {
  EXPECT_EQ(Replace(), "");
  // The kind is looked at before the write check, so a directory is refused for what it is and
  // CheckWritable is not reached.
  std::vector<std::string> start(files_.Log.begin(), files_.Log.begin() + 6);
  EXPECT_EQ(start, (std::vector<std::string>{"ResolveLinks " + kReport, "CheckFolderWritable games",
                                             "CreateAndLock " + kLock, "Empty", "Stat " + kReport,
                                             "CheckWritable " + kReport}));
}

// A run refused by another run's lock neither looks at the report, which
// the other run is about to replace, nor touches that run's lock file.
TEST_F(ReportReplacementTest, ARunRefusedByTheLockLeavesTheReportAndTheLockAlone) {
  files_.Entries[kLock] = {FileKind::Regular, "the other run's report", kOldOwnership};
  const std::map<std::string, std::string> before = Files();
  files_.FailAt(FileCall::CreateAndLock, 1, {FailureKind::HeldElsewhere, "Busy"});
  EXPECT_EQ(Replace(),
            "The report OF-STATS cannot be replaced now: games/OF-STATS.lock is held by another "
            "run of OF-STATS; nothing is written.");
  // The log ends at the refused lock. An Empty after it would wipe the report the other run is
  // writing, and a Remove would take away its lock.
  EXPECT_EQ(files_.Log,
            (std::vector<std::string>{"ResolveLinks " + kReport, "CheckFolderWritable games",
                                      "CreateAndLock " + kLock}));
  EXPECT_EQ(Files(), before);
}

TEST_F(ReportReplacementTest, AFolderThatCannotBeWrittenIsNamedByItsFullPath) {
  struct FolderCase {
    std::string Report;
    bool FullPathFails;
    std::string Shown;
  };
  // Shown is the folder part of the path made full: "." becomes /srv/orbis, the fake's working
  // folder, and an absolute folder stays as it is.
  const std::vector<FolderCase> cases = {
      {"./OF-STATS", false, "/srv/orbis"},
      {"games/OF-STATS", false, "/srv/orbis/games"},
      {"/var/games/OF-STATS", false, "/var/games"},
      // Where the system cannot tell it, the path as it is given.
      {"./OF-STATS", true, "."},
      {"gone/OF-STATS", true, "gone"},
  };
  for (const FolderCase& c : cases) {
    SCOPED_TRACE(c.Report);
    // A new fake also clears the call counts and the faults of the pass before. SetUp is not
    // needed, since the folder is checked before the report is looked at.
    files_ = FakeSystemFiles{};
    files_.FailAt(FileCall::CheckFolderWritable, 1, {FailureKind::Permission, "Denied"});
    // A second fault beside the first: the folder check fails, and then the lookup of the full
    // path for the message fails too. That must not replace the first reason, so the message still
    // says Denied.
    if (c.FullPathFails) files_.FailAt(FileCall::FullPath, 1, {FailureKind::Missing, "Gone"});
    try {
      StartReportReplacement(files_, "OF-STATS", c.Report);
      // Reached when no error stop was thrown; without it such a case would pass unnoticed.
      ADD_FAILURE() << "no error stop";
    } catch (const ErrorStop& stop) {
      EXPECT_EQ(std::string(stop.what()),
                "The directory " + c.Shown +
                    " cannot be written (Denied), so the report OF-STATS cannot be replaced; "
                    "nothing is written.");
    }
    // The folder is refused before any attempt at the lock.
    EXPECT_EQ(files_.Calls(FileCall::CreateAndLock), 0);
  }
}

// A lock's name that is no file is named for what it is, whether the
// system refused to open it or opened it and found no file of its own.
TEST_F(ReportReplacementTest, ALockThatIsNoFileIsNamedForWhatItIs) {
  struct OddLockCase {
    EntryKind Kind;
    const char* Words;
  };
  const std::vector<OddLockCase> kinds = {
      {EntryKind::SymbolicLink, "a symbolic link"},
      {EntryKind::NamedPipe, "a named pipe"},
      {EntryKind::Device, "a device"},
      {EntryKind::Directory, "a directory"},
  };
  for (const OddLockCase& c : kinds) {
    for (bool opened : {false, true}) {
      SCOPED_TRACE(std::string(c.Words) + (opened ? ", opened" : ", refused"));
      files_ = FakeSystemFiles{};
      SetUp();
      // Sets what the layer tells about the lock's name without adding an entry, so Files() still
      // lists the report alone.
      files_.EntryKinds[kLock] = c.Kind;
      if (opened) {
        // Eight outcomes would be enough for the full round of tries, but the check below expects
        // a single call: once the name turns out to be a link, pipe, device or directory, trying
        // again is pointless.
        files_.LockOutcomesFirst.assign(8, LockOutcome::NotAFileOfItsOwn);
      } else {
        files_.FailAt(FileCall::CreateAndLock, 1,
                      {FailureKind::Other, "Too many levels of symbolic links"});
      }
      EXPECT_EQ(Replace(), "The lock file games/OF-STATS.lock is " + std::string(c.Words) +
                               ", so the report OF-STATS cannot be replaced; nothing is written.");
      EXPECT_EQ(files_.Calls(FileCall::CreateAndLock), 1);
      EXPECT_EQ(Files(), (std::map<std::string, std::string>{{kReport, kEarlier}}));
    }
  }
}

// A regular file, one that is gone, or one the system cannot tell keeps
// the system's reason.
TEST_F(ReportReplacementTest, ALockThatCannotBeMadeOtherwiseKeepsTheSystemsReason) {
  // The flag makes the lookup of the kind fail. The last case would be named "a device" if the
  // lookup worked; as it fails, the message falls back on the lock's own error, and the lookup's
  // EIO is not shown.
  const std::vector<std::pair<EntryKind, bool>> cases = {{EntryKind::Regular, false},
                                                         {EntryKind::Missing, false},
                                                         {EntryKind::Other, false},
                                                         {EntryKind::Device, true}};
  for (const auto& [kind, kindFails] : cases) {
    files_ = FakeSystemFiles{};
    SetUp();
    files_.EntryKinds[kLock] = kind;
    if (kindFails) files_.FailAt(FileCall::EntryKindAt, 1, {FailureKind::Other, "EIO"});
    files_.FailAt(FileCall::CreateAndLock, 1, {FailureKind::InputOutput, "Input/output error"});
    EXPECT_EQ(Replace(),
              "The lock file games/OF-STATS.lock cannot be made (Input/output error), so the "
              "report OF-STATS cannot be replaced; nothing is written.");
  }
}

// The counterpart of LockRefusedInTheFolder: there no lock file stands and the folder is blamed,
// while here one exists, so the refusal must concern that file.
TEST_F(ReportReplacementTest, ALockRefusedWhereALockFileStandsNamesTheLock) {
  files_.Entries[kLock] = {FileKind::Regular, "another user's", kOldOwnership};
  files_.FailAt(FileCall::CreateAndLock, 1, {FailureKind::Permission, "Permission denied"});
  EXPECT_EQ(Replace(),
            "The lock file games/OF-STATS.lock cannot be made (Permission denied), so the report "
            "OF-STATS cannot be replaced; nothing is written.");
  // A run that did not get the lock neither empties nor removes the file.
  EXPECT_EQ(files_.Entries.at(kLock).Bytes, "another user's");
}

TEST_F(ReportReplacementTest, ALockWhosePathNamesAnotherFileIsTakenAgain) {
  // Seven times another run put its file in place or gave it up meanwhile.
  files_.LockOutcomesFirst.assign(7, LockOutcome::Replaced);
  EXPECT_EQ(Replace(), "");
  // Seven replaced locks and one that holds. Eight is also the last try, as the next test shows,
  // so this is the longest run of bad luck that still succeeds.
  EXPECT_EQ(files_.Calls(FileCall::CreateAndLock), 8);
  EXPECT_EQ(Files(), (std::map<std::string, std::string>{{kReport, kNewReport}}));
}

TEST_F(ReportReplacementTest, ALockThatIsNeverAFileOfItsOwnIsRefused) {
  for (LockOutcome outcome : {LockOutcome::Replaced, LockOutcome::NotAFileOfItsOwn}) {
    files_ = FakeSystemFiles{};
    SetUp();
    // One more than in the test before, so the eighth and last try fails as well. No odd kind is
    // set for the lock's name, so both outcomes are tried to the end and share one message that
    // names both causes.
    files_.LockOutcomesFirst.assign(8, outcome);
    EXPECT_EQ(Replace(),
              "The lock file games/OF-STATS.lock is not a regular file of its own (it has other "
              "links, or it keeps being replaced), so the report OF-STATS cannot be replaced; "
              "nothing is written.");
    EXPECT_EQ(files_.Calls(FileCall::CreateAndLock), 8);
    EXPECT_EQ(Files(), (std::map<std::string, std::string>{{kReport, kEarlier}}));
  }
}

TEST_F(ReportReplacementTest, AReportGivenUpBeforeCommitLeavesNoFile) {
  {
    // Lives in the inner block and is destroyed at its end without a commit, which is what has to
    // remove the lock.
    std::unique_ptr<ReportOutput> report = StartReportReplacement(files_, "OF-STATS", kReport);
    // More than a flush, so bytes are already in the lock file when the report is given up.
    report->Write(std::string(100000, 'x'));
    EXPECT_EQ(files_.Entries.count(kLock), 1u);
  }
  EXPECT_EQ(Files(), (std::map<std::string, std::string>{{kReport, kEarlier}}));
  EXPECT_EQ(files_.Log.back(), "Remove " + kLock);
}

}  // namespace
}  // namespace ofstats
