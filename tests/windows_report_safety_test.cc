// The report is replaced whole or not at all, on Windows: whole runs through
// the program's entry in a scratch game directory whose report cannot be
// replaced (a directory, a read-only file, a file another program holds, a
// lock another run holds, a write, flush or rename that fails) or whose
// lock was left by a run that was killed. After a failure the earlier
// report holds its bytes and no other file is left behind.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/disk_directory.h"
#include "platform/windows/report_system_calls.h"
#include "run/run.h"
#include "support/game_file_builder.h"
#include "support/report_safety_fixture.h"
#include "support/scratch_directory.h"
#include "support/whole_run.h"
#include "support/windows_held_file.h"

namespace ofstats {
namespace {

using testing::HeldFile;
using testing::kEarlierReport;
using testing::kLockName;
using testing::RunRecord;
using testing::RunWhole;
using testing::ScratchDirectory;
using testing::SharedCountriesGameOf;
using testing::Wide;

// The injected system calls. They are plain functions, so what they do is
// set here, before each run.
struct Injection {
  int WriteCalls = 0;
  int FailWriteCall = 0;  // this write call fails (1 = the first)
  DWORD WriteError = ERROR_DISK_FULL;
  bool WriteWritesNothing = false;  // the failing call succeeds but writes no byte
  DWORD ShortWrite = 0;             // write at most this many bytes per call (0: all)
  DWORD FlushError = 0;
  DWORD ReplaceError = 0;
  int ReplaceCalls = 0;
  int FailReplaceCall = 0;              // this rename fails, access denied (1 = the first)
  std::string HoldAtFirstFlush;         // opened without delete sharing by the first flush
  int HoldAtReplaceCall = 0;            // before this rename (1 = the first), HoldAtReplace is
  std::filesystem::path HoldAtReplace;  // opened without any sharing
};
Injection gInjection;
// What the first flush opened: another program that holds the file from
// then on, as a web server or a browser may.
std::unique_ptr<HeldFile> gHeldAtFlush;
// What a rename found held: another program that opened the file in the
// step that puts the files in place.
std::unique_ptr<HeldFile> gHeldAtReplace;

BOOL WINAPI InjectedWrite(HANDLE file, LPCVOID buffer, DWORD size, LPDWORD written,
                          LPOVERLAPPED overlapped) {
  ++gInjection.WriteCalls;
  if (gInjection.WriteCalls == gInjection.FailWriteCall) {
    *written = 0;
    if (gInjection.WriteWritesNothing) return TRUE;
    ::SetLastError(gInjection.WriteError);
    return FALSE;
  }
  if (gInjection.ShortWrite != 0 && size > gInjection.ShortWrite) size = gInjection.ShortWrite;
  return ::WriteFile(file, buffer, size, written, overlapped);
}

BOOL WINAPI InjectedFlush(HANDLE file) {
  if (!gInjection.HoldAtFirstFlush.empty() && !gHeldAtFlush) {
    gHeldAtFlush = std::make_unique<HeldFile>(gInjection.HoldAtFirstFlush, GENERIC_READ,
                                              FILE_SHARE_READ, OPEN_EXISTING);
  }
  if (gInjection.FlushError != 0) {
    ::SetLastError(gInjection.FlushError);
    return FALSE;
  }
  return ::FlushFileBuffers(file);
}

BOOL WINAPI InjectedReplace(LPCWSTR from, LPCWSTR to, DWORD flags) {
  ++gInjection.ReplaceCalls;
  if (gInjection.ReplaceCalls == gInjection.HoldAtReplaceCall) {
    gHeldAtReplace =
        std::make_unique<HeldFile>(gInjection.HoldAtReplace, GENERIC_READ, 0, OPEN_EXISTING);
  }
  if (gInjection.ReplaceCalls == gInjection.FailReplaceCall) {
    ::SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  if (gInjection.ReplaceError != 0) {
    ::SetLastError(gInjection.ReplaceError);
    return FALSE;
  }
  return ::MoveFileExW(from, to, flags);
}

constexpr ReportSystemCalls kInjectedCalls{&InjectedWrite, &InjectedFlush, &InjectedReplace};

// The shared game directory (support/report_safety_fixture.h), with what
// Windows adds: runs through injected system calls.
class WindowsReportSafetyTest : public testing::ReportSafetyFixture {
 protected:
  void SetUp() override {
    gInjection = Injection{};
    ReportSafetyFixture::SetUp();
  }

  RunRecord RunInjected(const std::vector<std::string>& arguments = {"QUIET"}) {
    DiskDirectory directory(dir_.Path(), kInjectedCalls);
    return RunWhole(directory, arguments);
  }
};

TEST_F(WindowsReportSafetyTest, AReadOnlyReportStopsTheRunBeforeAnythingIsWritten) {
  WriteEarlierReport();
  const std::wstring report = Wide(dir_.PathOf(kReportName));
  ASSERT_TRUE(::SetFileAttributesW(report.c_str(), FILE_ATTRIBUTE_READONLY));
  const std::string listing = dir_.Listing();
  ExpectErrorStop(Run(), listing, "OF-STATS is not writable");
  ::SetFileAttributesW(report.c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(WindowsReportSafetyTest, AReportAnotherProgramHoldsStopsTheRunAndStaysAsItWas) {
  // Held without sharing, and held for reading only, as a viewer may.
  for (DWORD sharing : {0ul, static_cast<unsigned long>(FILE_SHARE_READ)}) {
    SCOPED_TRACE("sharing " + std::to_string(sharing));
    WriteEarlierReport();
    const std::string listing = dir_.Listing();
    RunRecord outcome;
    {
      HeldFile viewer(dir_.PathOf(kReportName), GENERIC_READ, sharing, OPEN_EXISTING);
      ASSERT_TRUE(viewer.IsOpen());
      outcome = Run();
    }
    ExpectErrorStop(outcome, listing, "OF-STATS is in use by another program");
  }
}

TEST_F(WindowsReportSafetyTest, ALockAnotherRunHoldsStopsTheRunAndNamesIt) {
  WriteEarlierReport();
  // Held as a run holds it.
  HeldFile otherRun(dir_.PathOf(kLockName), GENERIC_WRITE | DELETE, FILE_SHARE_DELETE,
                    CREATE_ALWAYS);
  ASSERT_TRUE(otherRun.IsOpen());
  const std::string listing = dir_.Listing();
  RunRecord outcome = Run();
  ExpectErrorStop(outcome, listing, "OF-STATS.lock is held by another run of OF-STATS");
}

TEST_F(WindowsReportSafetyTest, AReportThatIsASymbolicLinkReplacesTheFileItLeadsTo) {
  ASSERT_TRUE(std::filesystem::create_directory(dir_.PathOf("reports")));
  dir_.WriteFile("reports/current", kEarlierReport);
  // Windows lets a user make one only with a privilege or in developer mode;
  // Wine says it made one and makes nothing.
  constexpr DWORD kUnprivileged = 0x2;  // SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE
  const std::wstring link = Wide(dir_.PathOf(kReportName));
  if (!::CreateSymbolicLinkW(link.c_str(), L"reports\\current", kUnprivileged) ||
      (::GetFileAttributesW(link.c_str()) & FILE_ATTRIBUTE_REPARSE_POINT) == 0 ||
      ::GetFileAttributesW(link.c_str()) == INVALID_FILE_ATTRIBUTES) {
    GTEST_SKIP() << "no symbolic link can be made here";
  }
  RunRecord outcome = Run();
  EXPECT_EQ(outcome.Status, 0) << outcome.Errors;
  EXPECT_NE(::GetFileAttributesW(link.c_str()) & FILE_ATTRIBUTE_REPARSE_POINT, 0u)
      << "the link was replaced";
  EXPECT_EQ(dir_.ReadFile("reports/current"), ExpectedReport());
  EXPECT_FALSE(dir_.Exists("reports/current.lock"));
  EXPECT_FALSE(dir_.Exists(kLockName));
}

struct ReportFault {
  const char* Name;
  Injection Inject;
  const char* Words;
};

void PrintTo(const ReportFault& c, std::ostream* out) { *out << c.Name; }

class WindowsReportFaultTest : public WindowsReportSafetyTest,
                               public ::testing::WithParamInterface<ReportFault> {};

TEST_P(WindowsReportFaultTest, IsAnErrorStopThatLeavesTheEarlierReport) {
  WriteEarlierReport();
  const std::string listing = dir_.Listing();
  gInjection = GetParam().Inject;
  ExpectErrorStop(RunInjected(), listing, GetParam().Words);
  if (GetParam().Inject.FailWriteCall > 0) {
    EXPECT_EQ(gInjection.WriteCalls, GetParam().Inject.FailWriteCall)
        << "the fault was not reached";
  } else {
    EXPECT_GT(gInjection.WriteCalls, 0);
  }
}

Injection FailingWrite(int call, DWORD error, DWORD shortWrite = 0) {
  Injection injection;
  injection.FailWriteCall = call;
  injection.WriteError = error;
  injection.ShortWrite = shortWrite;
  return injection;
}

Injection WriteWithoutProgress() {
  Injection injection;
  injection.FailWriteCall = 1;
  injection.WriteWritesNothing = true;
  return injection;
}

Injection FailingFlush() {
  Injection injection;
  injection.FlushError = ERROR_IO_DEVICE;
  return injection;
}

Injection FailingReplace(DWORD error) {
  Injection injection;
  injection.ReplaceError = error;
  return injection;
}

// What the Windows calls give reaches the message in the system's words,
// a refusal with the hint that another program may hold the report open;
// the message itself and what is left after each failure are tested once
// for every system in report_replacement_test.cc.
INSTANTIATE_TEST_SUITE_P(
    Faults, WindowsReportFaultTest,
    ::testing::Values(
        ReportFault{"WriteWithoutProgress", WriteWithoutProgress(), "OF-STATS cannot be written ("},
        ReportFault{"DiskFullInTheMiddle", FailingWrite(4, ERROR_DISK_FULL, 700),
                    "OF-STATS cannot be written ("},
        ReportFault{"Flush", FailingFlush(), "OF-STATS cannot be flushed to disk ("},
        ReportFault{"ReplaceRefused", FailingReplace(ERROR_ACCESS_DENIED),
                    "; another program may hold it open); an earlier report is left as it was."},
        ReportFault{"ReplaceSharingViolation", FailingReplace(ERROR_SHARING_VIOLATION),
                    "OF-STATS cannot be put in place ("}),
    [](const ::testing::TestParamInfo<ReportFault>& testInfo) { return testInfo.param.Name; });

// The report, the page and the data are put in place together.
class WindowsOutputSetTest : public WindowsReportSafetyTest {
 protected:
  void SetUp() override {
    WindowsReportSafetyTest::SetUp();
    WriteEarlierReport();
    dir_.WriteFile("page.html", "an earlier page");
    dir_.WriteFile("data.json", "an earlier data file");
    listing_ = dir_.Listing();
  }
  void TearDown() override { gHeldAtFlush.reset(); }

  RunRecord RunAll() {
    return RunInjected({"QUIET", "--html", "page.html", "--json", "data.json"});
  }

  void ExpectEveryFileAsItWas(const RunRecord& outcome, const std::string& words) {
    ExpectErrorStop(outcome, listing_, words);
    EXPECT_EQ(dir_.ReadFile("page.html"), "an earlier page");
    EXPECT_EQ(dir_.ReadFile("data.json"), "an earlier data file");
  }

  std::string listing_;
};

// A page that a program opens without sharing its deletion once the run
// has begun: found before anything moves, and nothing is replaced.
TEST_F(WindowsOutputSetTest, APageHeldOpenAtTheEndReplacesNothing) {
  gInjection.HoldAtFirstFlush = dir_.PathOf("page.html");
  const RunRecord outcome = RunAll();
  ASSERT_TRUE(gHeldAtFlush && gHeldAtFlush->IsOpen());
  ExpectEveryFileAsItWas(outcome, "The web page page.html is in use by another program (");
  EXPECT_NE(outcome.Errors.find("); every file is left as it was.\n"), std::string::npos)
      << outcome.Errors;
  EXPECT_EQ(gInjection.ReplaceCalls, 0);
}

TEST_F(WindowsOutputSetTest, ARenameThatFailsPutsBackThoseInPlace) {
  for (int failing : {2, 3}) {
    SCOPED_TRACE("rename " + std::to_string(failing));
    gInjection = Injection{};
    gInjection.FailReplaceCall = failing;
    const RunRecord outcome = RunAll();
    ExpectEveryFileAsItWas(outcome, " cannot be put in place (");
    EXPECT_NE(outcome.Errors.find("); every file is left as it was.\n"), std::string::npos)
        << outcome.Errors;
    EXPECT_GT(gInjection.ReplaceCalls, failing) << "nothing was put back";
  }
}

TEST_F(WindowsOutputSetTest, AWholeRunReplacesAllThreeAndLeavesNoOtherFile) {
  const RunRecord outcome = RunAll();
  EXPECT_EQ(outcome.Status, 0) << outcome.Errors;
  EXPECT_EQ(dir_.ReadFile(kReportName), ExpectedReport());
  EXPECT_EQ(dir_.ReadFile("page.html").rfind("<!DOCTYPE html>", 0), 0u);
  EXPECT_EQ(dir_.Listing(), listing_);
}

// The path of the file named `utf8` in `dir`.
std::filesystem::path PathIn(const ScratchDirectory& dir, const std::string& utf8) {
  return std::filesystem::path(dir.Path()) /
         std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string BytesOf(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Writes `bytes` to `path`, dated an hour back so that no run waits for it.
void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
  std::filesystem::last_write_time(
      path, std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
}

// The names in `dir`, in UTF-8, sorted.
std::vector<std::u8string> NamesIn(const ScratchDirectory& dir) {
  std::vector<std::u8string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
    names.push_back(entry.path().filename().u8string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Every output of a run with a history, each opened by another program
// without any sharing before each rename of the step in turn: the run puts
// every file in place, or every file keeps its bytes and no other file is
// left beside them (no NAME.earlier).
TEST_F(WindowsReportSafetyTest, AnOutputHeldDuringTheStepLeavesEveryFileAsItWas) {
  const std::string feed = "flux \xC3\xA9.xml";  // UTF-8 of "flux é.xml"
  const std::vector<std::string> arguments = {"QUIET",     "--html",    "page.html", "--json",
                                              "data.json", "--history", "h.dat",     "--feed",
                                              feed,        "--news",    "news.txt"};
  const std::vector<std::string> outputs = {kReportName, "page.html", "data.json",
                                            "h.dat",     feed,        "news.txt"};
  const RunRecord first = RunInjected(arguments);
  ASSERT_EQ(first.Status, 0) << first.Errors;
  std::vector<std::string> earlier;
  for (const std::string& output : outputs) earlier.push_back(BytesOf(PathIn(dir_, output)));
  const std::vector<std::u8string> names = NamesIn(dir_);
  auto restore = [&] {
    for (size_t i = 0; i < outputs.size(); ++i) WriteBytes(PathIn(dir_, outputs[i]), earlier[i]);
  };
  gInjection = Injection{};
  ASSERT_EQ(RunInjected(arguments).Status, 0);
  const int renames = gInjection.ReplaceCalls;
  // Each output but the last moved aside, then each put in place.
  EXPECT_EQ(renames, 2 * static_cast<int>(outputs.size()) - 1);
  for (const std::string& held : outputs) {
    int stopped = 0;
    for (int call = 1; call <= renames; ++call) {
      SCOPED_TRACE(held + " held before rename " + std::to_string(call));
      restore();
      gInjection = Injection{};
      gInjection.HoldAtReplaceCall = call;
      gInjection.HoldAtReplace = PathIn(dir_, held);
      const RunRecord outcome = RunInjected(arguments);
      const bool wasHeld = gHeldAtReplace && gHeldAtReplace->IsOpen();
      gHeldAtReplace.reset();
      EXPECT_EQ(NamesIn(dir_), names) << outcome.Errors;
      if (outcome.Status == 0) continue;
      ++stopped;
      EXPECT_TRUE(wasHeld);
      EXPECT_EQ(outcome.Status, 1);
      EXPECT_NE(outcome.Errors.find("); every file is left as it was.\n"), std::string::npos)
          << outcome.Errors;
      for (size_t i = 0; i < outputs.size(); ++i) {
        EXPECT_EQ(BytesOf(PathIn(dir_, outputs[i])), earlier[i]) << outputs[i];
      }
    }
    EXPECT_GE(stopped, 1) << held << ": no run was stopped";
  }
}

TEST_F(WindowsReportSafetyTest, ShortWritesStillGiveTheWholeReport) {
  WriteEarlierReport();
  const std::string listing = dir_.Listing();
  gInjection.ShortWrite = 333;
  RunRecord outcome = RunInjected();
  EXPECT_EQ(outcome.Status, 0) << outcome.Errors;
  EXPECT_GT(gInjection.WriteCalls, 3);
  EXPECT_EQ(dir_.ReadFile(kReportName), ExpectedReport());
  EXPECT_EQ(dir_.Listing(), listing);
}

TEST_F(WindowsReportSafetyTest, AFullDiskAfterTheProgressEndsItsLineFirst) {
  WriteEarlierReport();
  const std::string listing = dir_.Listing();
  gInjection = FailingWrite(1, ERROR_DISK_FULL);
  RunRecord outcome = RunInjected({});
  ExpectErrorStop(outcome, listing, "cannot be written");
  ASSERT_FALSE(outcome.Output.empty());
  EXPECT_EQ(outcome.Output.back(), '\n');
  EXPECT_EQ(outcome.Output.find("Processing complete"), std::string::npos);
}

}  // namespace
}  // namespace ofstats
