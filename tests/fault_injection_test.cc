// Faults injected into a whole run: the system calls that write the report
// fail (at its first byte, in its middle, when it is flushed, when it is put
// in place), a game file fails while it is read, the console fails. Each is
// an error stop that leaves the earlier report and the directory as they
// were; faults the writer can ride out (an interrupted or a short write) give
// the same report as a run without them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "common/console.h"
#include "common/error_stop.h"
#include "platform/disk_directory.h"
#include "platform/posix/report_system_calls.h"
#include "run/run.h"
#include "support/fake_clock.h"
#include "support/game_file_builder.h"
#include "support/report_text.h"
#include "support/scratch_directory.h"
#include "support/string_sink.h"
#include "support/whole_run.h"

using ofstats::testing::StringSink;

namespace ofstats {
namespace {

using testing::FakeClock;
using testing::GameFileOf;
using testing::kErrorMark;
using testing::RunRecord;
using testing::RunWhole;
using testing::ScratchDirectory;

const std::string kReportBeforeFaults("an earlier report\r\n\xB3\x00\r\n", 22);

// The injected system calls. They are plain functions, so what they do is
// set here, before each run.
struct Injection {
  int WriteCalls = 0;
  int FailWriteCall = 0;  // this write call fails (1 = the first)
  int WriteErrno = EIO;
  bool WriteReturnsZero = false;
  size_t ShortWrite = 0;       // write at most this many bytes per call (0: all)
  int InterruptWriteCall = 0;  // this write call is interrupted before it writes
  int FsyncErrno = 0;
  int RenameErrno = 0;
  int RenameCalls = 0;
  int FailRenameCall = 0;  // this rename fails with EIO (1 = the first)
};
Injection gInjection;

ssize_t InjectedWrite(int fd, const void* buffer, size_t size) {
  ++gInjection.WriteCalls;
  if (gInjection.WriteCalls == gInjection.InterruptWriteCall) {
    errno = EINTR;
    return -1;
  }
  if (gInjection.WriteCalls == gInjection.FailWriteCall) {
    if (gInjection.WriteReturnsZero) return 0;
    errno = gInjection.WriteErrno;
    return -1;
  }
  if (gInjection.ShortWrite != 0 && size > gInjection.ShortWrite) size = gInjection.ShortWrite;
  return ::write(fd, buffer, size);
}

int InjectedFsync(int fd) {
  if (gInjection.FsyncErrno != 0) {
    errno = gInjection.FsyncErrno;
    return -1;
  }
  return ::fsync(fd);
}

int InjectedRename(const char* from, const char* to) {
  if (++gInjection.RenameCalls == gInjection.FailRenameCall) {
    errno = EIO;
    return -1;
  }
  if (gInjection.RenameErrno != 0) {
    errno = gInjection.RenameErrno;
    return -1;
  }
  return ::rename(from, to);
}

constexpr ReportSystemCalls kInjectedCalls{&InjectedWrite, &InjectedFsync, &InjectedRename};

class FaultInjectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gInjection = Injection{};
    dir_.WriteFile("ORB.EXE", "");
    dir_.WriteFile("ORB02.DAT", GameFileOf({"Zorro", "Anna Bell", "Kestrel"}));
    dir_.WriteFile("ORB09.DAT", GameFileOf({"Raven", "Zorro"}));
    dir_.WriteFile("WINNERS.ORB", "3\r\nZorro\r\n");
    dir_.WriteFile(kReportName, kReportBeforeFaults);
    listing_ = dir_.Listing();
  }

  RunRecord Run(Directory& directory, ConsoleSink& output,
                const std::vector<std::string>& arguments = {"QUIET"}) {
    FakeClock clock(6, 15, 2026, 43200.5);
    return RunWhole(directory, arguments, clock, output);
  }

  RunRecord RunInjected(const std::vector<std::string>& arguments = {"QUIET"}) {
    DiskDirectory directory(dir_.Path(), kInjectedCalls);
    return RunWhole(directory, arguments);
  }

  // The report of a run without faults, made in a copy of the directory.
  std::string UnfaultedReport() {
    ScratchDirectory copy;
    for (const char* name : {"ORB.EXE", "ORB02.DAT", "ORB09.DAT", "WINNERS.ORB"}) {
      copy.WriteFile(name, dir_.ReadFile(name));
    }
    DiskDirectory directory(copy.Path());
    StringSink output;
    EXPECT_EQ(Run(directory, output).Status, 0);
    return copy.ReadFile(kReportName);
  }

  void ExpectErrorStop(const RunRecord& outcome, const std::string& words) {
    EXPECT_EQ(outcome.Status, 1);
    ASSERT_FALSE(outcome.Errors.empty());
    EXPECT_EQ(outcome.Errors.substr(0, kErrorMark.size()), kErrorMark) << outcome.Errors;
    EXPECT_EQ(outcome.Errors.find('\n'), outcome.Errors.size() - 1) << outcome.Errors;
    EXPECT_NE(outcome.Errors.find(words), std::string::npos) << outcome.Errors;
    EXPECT_EQ(dir_.ReadFile(kReportName), kReportBeforeFaults);
    EXPECT_EQ(dir_.Listing(), listing_);
  }

  ScratchDirectory dir_;
  std::string listing_;
};

struct ReportFault {
  const char* Name;
  Injection Inject;
  const char* Words;
};

void PrintTo(const ReportFault& c, std::ostream* out) { *out << c.Name; }

class ReportFaultTest : public FaultInjectionTest,
                        public ::testing::WithParamInterface<ReportFault> {};

TEST_P(ReportFaultTest, IsAnErrorStopThatLeavesTheEarlierReport) {
  gInjection = GetParam().Inject;
  ExpectErrorStop(RunInjected(), GetParam().Words);
  if (GetParam().Inject.FailWriteCall > 0) {
    EXPECT_EQ(gInjection.WriteCalls, GetParam().Inject.FailWriteCall)
        << "the fault was not reached";
  } else {
    EXPECT_GT(gInjection.WriteCalls, 0);
  }
}

Injection FailingWrite(int call, int error, size_t shortWrite = 0) {
  Injection injection;
  injection.FailWriteCall = call;
  injection.WriteErrno = error;
  injection.ShortWrite = shortWrite;
  return injection;
}

Injection WriteWithoutProgress() {
  Injection injection;
  injection.FailWriteCall = 1;
  injection.WriteReturnsZero = true;
  return injection;
}

Injection FailingFsync() {
  Injection injection;
  injection.FsyncErrno = EIO;
  return injection;
}

Injection FailingRename(int error) {
  Injection injection;
  injection.RenameErrno = error;
  return injection;
}

// What the POSIX calls give reaches the message as the system says it; the
// message itself and what is left after each failure are tested once for
// every system in report_replacement_test.cc.
INSTANTIATE_TEST_SUITE_P(
    Faults, ReportFaultTest,
    ::testing::Values(ReportFault{"WriteWithoutProgress", WriteWithoutProgress(),
                                  "OF-STATS cannot be written (No space left on device)"},
                      ReportFault{"Middle", FailingWrite(4, EIO, 700),
                                  "OF-STATS cannot be written (Input/output error)"},
                      ReportFault{"Fsync", FailingFsync(),
                                  "OF-STATS cannot be flushed to disk (Input/output error)"},
                      ReportFault{"RenameAcrossDevices", FailingRename(EXDEV),
                                  "OF-STATS cannot be put in place (Invalid cross-device link)"},
                      // No hint that another program may hold it open: on
                      // POSIX nothing can.
                      ReportFault{"RenameRefused", FailingRename(EACCES),
                                  "OF-STATS cannot be put in place (Permission denied); an "
                                  "earlier report is left as it was."}),
    [](const ::testing::TestParamInfo<ReportFault>& testInfo) { return testInfo.param.Name; });

// The report, the page and the data put in place together: a rename that
// fails after others succeeded puts those back, whether the files were
// there before or are made by the run, and no file is left.
TEST_F(FaultInjectionTest, ARenameThatFailsInTheStepPutsBackEveryFileOnDisk) {
  struct StepCase {
    bool Earlier;  // whether the page and the data were there before
    int FailingRename;
    const char* Words;
  };
  const std::vector<StepCase> cases = {
      {true, 2, "The web page page.html cannot be put in place (Input/output error)"},
      {true, 3, "The data data.json cannot be put in place (Input/output error)"},
      {false, 3, "The data data.json cannot be put in place (Input/output error)"},
  };
  for (const StepCase& c : cases) {
    SCOPED_TRACE("rename " + std::to_string(c.FailingRename) + (c.Earlier ? "" : ", first files"));
    std::remove(dir_.PathOf("page.html").c_str());
    std::remove(dir_.PathOf("data.json").c_str());
    if (c.Earlier) {
      dir_.WriteFile("page.html", "an earlier page");
      dir_.WriteFile("data.json", "an earlier data file");
    }
    listing_ = dir_.Listing();
    gInjection = Injection{};
    gInjection.FailRenameCall = c.FailingRename;
    const RunRecord outcome = RunInjected({"QUIET", "--html", "page.html", "--json", "data.json"});
    ExpectErrorStop(outcome, std::string(c.Words) + "; every file is left as it was.\n");
    EXPECT_GT(gInjection.RenameCalls, c.FailingRename) << "nothing was put back";
    if (c.Earlier) {
      EXPECT_EQ(dir_.ReadFile("page.html"), "an earlier page");
      EXPECT_EQ(dir_.ReadFile("data.json"), "an earlier data file");
    }
  }
}

TEST_F(FaultInjectionTest, AFaultAfterTheProgressEndsItsLineFirst) {
  gInjection = FailingWrite(1, ENOSPC);
  RunRecord outcome = RunInjected({});
  ExpectErrorStop(outcome, "cannot be written");
  ASSERT_FALSE(outcome.Output.empty());
  EXPECT_EQ(outcome.Output.back(), '\n');
  EXPECT_EQ(outcome.Output.find("Processing complete"), std::string::npos);
}

TEST_F(FaultInjectionTest, InterruptedAndShortWritesStillGiveTheWholeReport) {
  gInjection.InterruptWriteCall = 2;
  gInjection.ShortWrite = 333;
  RunRecord outcome = RunInjected();
  EXPECT_EQ(outcome.Status, 0) << outcome.Errors;
  EXPECT_GT(gInjection.WriteCalls, 3);
  EXPECT_EQ(dir_.ReadFile(kReportName), UnfaultedReport());
  EXPECT_EQ(dir_.Listing(), listing_);
}

// A game file that opens, gives its first bytes and then fails, as a file on
// a failing disk does. Like a file on disk, it says why and leaves naming the
// file and the line to its reader.
class FailingFile : public InputFile {
 public:
  FailingFile(std::unique_ptr<InputFile> file, size_t goodBytes)
      : file_(std::move(file)), left_(goodBytes) {}
  size_t Read(char* buffer, size_t size) override {
    if (left_ == 0) throw ErrorStop("the file cannot be read (Input/output error).");
    size_t got = file_->Read(buffer, std::min(size, left_));
    left_ -= got;
    return got;
  }
  // The same bytes by offset: those after the first `goodBytes` fail.
  size_t ReadAt(char* buffer, size_t size, uint64_t offset) override {
    if (offset >= goodBytes_) throw ErrorStop("the file cannot be read (Input/output error).");
    return file_->ReadAt(buffer, static_cast<size_t>(std::min<uint64_t>(size, goodBytes_ - offset)),
                         offset);
  }
  const std::string& Name() const override { return file_->Name(); }
  FileStamp Stamp() override { return file_->Stamp(); }

 private:
  std::unique_ptr<InputFile> file_;
  size_t left_;
  size_t goodBytes_ = left_;
};

// The scratch directory, with one file failing after its first bytes.
class FailingFileDirectory : public DiskDirectory {
 public:
  FailingFileDirectory(const std::string& path, std::string failing, size_t goodBytes)
      : DiskDirectory(path), failing_(std::move(failing)), goodBytes_(goodBytes) {}
  std::unique_ptr<InputFile> OpenForReading(const std::string& upperName) override {
    std::unique_ptr<InputFile> file = DiskDirectory::OpenForReading(upperName);
    if (file && upperName == failing_) {
      return std::make_unique<FailingFile>(std::move(file), goodBytes_);
    }
    return file;
  }
  std::unique_ptr<OutputSet> StartOutputs() override {
    ++reportsCreated;
    return DiskDirectory::StartOutputs();
  }
  int reportsCreated = 0;

 private:
  std::string failing_;
  size_t goodBytes_;
};

// The line that cannot be read whole: the one after the complete lines among
// the good bytes.
std::string FailingLine(const std::string& content, size_t goodBytes) {
  const std::string good = content.substr(0, goodBytes);
  return std::to_string(std::count(good.begin(), good.end(), '\r') + 1);
}

TEST_F(FaultInjectionTest, AGameFileThatFailsWhileReadStopsTheRunBeforeTheReport) {
  for (bool quiet : {true, false}) {
    SCOPED_TRACE(quiet ? "quiet" : "with the progress shown");
    FailingFileDirectory directory(dir_.Path(), "ORB09.DAT", 300);
    StringSink output;
    RunRecord outcome = Run(directory, output,
                            quiet ? std::vector<std::string>{"QUIET"} : std::vector<std::string>{});
    ExpectErrorStop(outcome, "ORB09.DAT, line " + FailingLine(dir_.ReadFile("ORB09.DAT"), 300) +
                                 ": the file cannot be read (Input/output error).");
    EXPECT_EQ(directory.reportsCreated, 0);
    if (!quiet) {
      // The progress line shows both games and is ended before the message.
      ASSERT_GE(output.text.size(), 6u);
      EXPECT_EQ(output.text.substr(output.text.size() - 6), " 2 9 \n");
    }
  }
}

TEST_F(FaultInjectionTest, AWinnersFileThatFailsWhileReadRemovesTheReportBegun) {
  // The winners file is read while the report is being written: the error
  // stop then gives up the temporary file.
  dir_.WriteFile("WINNERS.ORB", "1\r\nNobody\r\n2\r\nSomeone\r\n3\r\nZorro\r\n");
  listing_ = dir_.Listing();
  FailingFileDirectory directory(dir_.Path(), "WINNERS.ORB", 20);
  StringSink output;
  ExpectErrorStop(Run(directory, output), "WINNERS.ORB, line " +
                                              FailingLine(dir_.ReadFile("WINNERS.ORB"), 20) +
                                              ": the file cannot be read (Input/output error).");
  EXPECT_EQ(directory.reportsCreated, 1);
}

TEST_F(FaultInjectionTest, AReadErrorOfTheDiskStopsTheRun) {
  // Reading from the start of this process's memory fails with EIO: a game
  // file that is a link to it opens as a regular file and fails when read.
  if (::access("/proc/self/mem", R_OK) != 0) GTEST_SKIP() << "no /proc/self/mem here";
  ASSERT_EQ(::unlink(dir_.PathOf("ORB09.DAT").c_str()), 0);
  ASSERT_EQ(::symlink("/proc/self/mem", dir_.PathOf("ORB09.DAT").c_str()), 0);
  DiskDirectory probe(dir_.Path());
  std::unique_ptr<InputFile> file = probe.OpenForReading("ORB09.DAT");
  if (!file) GTEST_SKIP() << "/proc/self/mem does not open as a regular file here";
  file.reset();
  listing_ = dir_.Listing();
  DiskDirectory directory(dir_.Path());
  StringSink output;
  ExpectErrorStop(Run(directory, output),
                  "ORB09.DAT, line 1: the file cannot be read (Input/output error).");
}

// A console that fails once it has been shown the given text, as a closed
// pipe does.
class FailingConsole : public ConsoleSink {
 public:
  explicit FailingConsole(std::string failAfter) : failAfter_(std::move(failAfter)) {}
  void Write(std::string_view bytes) override {
    if (text.find(failAfter_) != std::string::npos) {
      throw ErrorStop("The console cannot be written (Broken pipe).");
    }
    text += bytes;
  }
  bool IsSmartTerminal() const override { return false; }
  std::string text;

 private:
  std::string failAfter_;
};

TEST_F(FaultInjectionTest, AConsoleThatFailsWhileThePlayersAreShownLeavesTheEarlierReport) {
  DiskDirectory directory(dir_.Path());
  FailingConsole console("Generating the PLAYERS table");
  ExpectErrorStop(Run(directory, console, {}), "The console cannot be written");
}

TEST_F(FaultInjectionTest, AConsoleThatFailsAfterTheReportIsInPlaceKeepsTheNewReport) {
  // The report is in place before "Processing complete!" is shown; a console
  // failure there is still an error stop, but the new report stays.
  DiskDirectory directory(dir_.Path());
  FailingConsole console("Processing complete!");
  RunRecord outcome = Run(directory, console, {});
  EXPECT_EQ(outcome.Status, 1);
  EXPECT_EQ(outcome.Errors.substr(0, kErrorMark.size()), kErrorMark);
  EXPECT_EQ(outcome.Errors.find('\n'), outcome.Errors.size() - 1) << outcome.Errors;
  EXPECT_EQ(dir_.ReadFile(kReportName), UnfaultedReport());
  EXPECT_EQ(dir_.Listing(), listing_);
}

}  // namespace
}  // namespace ofstats
