// The game directory on a Windows disk: files that another program holds,
// and the life of the report's temporary file, which is also the run's
// lock. Which entry a name opens is in disk_report_test.cc.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "common/console.h"
#include "common/error_stop.h"
#include "common/progress.h"
#include "files/settled_reading.h"
#include "platform/disk_directory.h"
#include "platform/windows/guarded_file.h"
#include "support/fake_clock.h"
#include "support/file_content.h"
#include "support/scratch_directory.h"
#include "support/sole_output.h"
#include "support/string_sink.h"
#include "support/windows_held_file.h"

namespace ofstats {
namespace {

using testing::Content;
using testing::FakeClock;
using testing::HeldFile;
using testing::ScratchDirectory;
using testing::StartSoleOutput;
using testing::StringSink;
using testing::Wide;

// A file that the game holds open without sharing it is tried again while
// the run's budget for waiting lasts (on a fake clock here), then is the
// error stop naming the file on disk: it never counts as missing.
TEST(WindowsDiskDirectoryTest, AFileHeldWithoutSharingIsAnErrorStopAfterTheWaiting) {
  ScratchDirectory dir;
  dir.WriteFile("ORB02.DAT", "held");
  dir.WriteFile("orb03.dat", "held");
  HeldFile game02(dir.PathOf("ORB02.DAT"), GENERIC_READ | GENERIC_WRITE, 0);
  HeldFile game03(dir.PathOf("orb03.dat"), GENERIC_WRITE, 0);
  ASSERT_TRUE(game02.IsOpen());
  ASSERT_TRUE(game03.IsOpen());
  DiskDirectory disk(dir.Path());
  for (const std::string name : {"ORB02.DAT", "orb03.dat"}) {
    SCOPED_TRACE(name);
    FakeClock clock(6, 15, 2026, 43200);
    StringSink sink;
    Console console(sink);
    Progress progress(console, clock, true);
    SettlingDirectory directory(disk, clock, progress);
    try {
      directory.OpenForReading(name == "ORB02.DAT" ? name : "ORB03.DAT");
      ADD_FAILURE() << "opened, or counted as missing";
    } catch (const FileHeldOpen& stop) {
      const std::string message = stop.what();
      EXPECT_EQ(message.rfind("The file " + name + " cannot be opened (", 0), 0U) << message;
    }
    EXPECT_NEAR(clock.Slept(), kWaitBudgetSeconds, 1e-6);
  }
}

TEST(WindowsDiskDirectoryTest, AFileTheGameWritesWhileSharingItIsRead) {
  ScratchDirectory dir;
  dir.WriteFile("ORB02.DAT", "shared");
  HeldFile game(dir.PathOf("ORB02.DAT"), GENERIC_WRITE, FILE_SHARE_READ);
  ASSERT_TRUE(game.IsOpen());
  DiskDirectory directory(dir.Path());
  std::unique_ptr<InputFile> file = directory.OpenForReading("ORB02.DAT");
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(Content(*file), "shared");
}

TEST(WindowsDiskDirectoryTest, TheReplacedReportKeepsItsHiddenAttribute) {
  ScratchDirectory dir;
  dir.WriteFile("OF-STATS", "old");
  ASSERT_TRUE(::SetFileAttributesW(Wide(dir.PathOf("OF-STATS")).c_str(), FILE_ATTRIBUTE_HIDDEN));
  DiskDirectory directory(dir.Path());
  std::unique_ptr<ReportOutput> report = StartSoleOutput(directory, "OF-STATS");
  report->Write("new");
  report->Commit();
  report.reset();
  EXPECT_EQ(dir.ReadFile("OF-STATS"), "new");
  const DWORD attributes = ::GetFileAttributesW(Wide(dir.PathOf("OF-STATS")).c_str());
  ASSERT_NE(attributes, INVALID_FILE_ATTRIBUTES);
  EXPECT_NE(attributes & FILE_ATTRIBUTE_HIDDEN, 0u);
}

TEST(WindowsDiskDirectoryTest, TheLockCannotBeOpenedWhileTheReportIsWritten) {
  ScratchDirectory dir;
  DiskDirectory directory(dir.Path());
  std::unique_ptr<ReportOutput> report = StartSoleOutput(directory, "OF-STATS");
  // Neither as another run opens it nor for reading alone.
  HeldFile asARun(dir.PathOf("OF-STATS.lock"), GENERIC_WRITE | DELETE, FILE_SHARE_DELETE);
  EXPECT_FALSE(asARun.IsOpen());
  EXPECT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
  HeldFile forReading(dir.PathOf("OF-STATS.lock"), GENERIC_READ,
                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE);
  EXPECT_FALSE(forReading.IsOpen());
}

TEST(WindowsDiskDirectoryTest, AControlEventRemovesTheTemporaryFile) {
  ScratchDirectory dir;
  dir.WriteFile("OF-STATS", "old");
  DiskDirectory directory(dir.Path());
  for (DWORD event :
       {CTRL_C_EVENT, CTRL_BREAK_EVENT, CTRL_CLOSE_EVENT, CTRL_LOGOFF_EVENT, CTRL_SHUTDOWN_EVENT}) {
    SCOPED_TRACE("event " + std::to_string(event));
    std::unique_ptr<ReportOutput> report = StartSoleOutput(directory, "OF-STATS");
    report->Write(std::string(70000, 'z'));
    EXPECT_EQ(HandleControlEvent(event), static_cast<DWORD>(STATUS_CONTROL_C_EXIT));
    EXPECT_EQ(dir.Listing(), "OF-STATS\n");
    EXPECT_EQ(dir.ReadFile("OF-STATS"), "old");
    report.reset();  // the program would have ended; giving it up does no harm
    EXPECT_EQ(dir.Listing(), "OF-STATS\n");
  }
}

TEST(WindowsDiskDirectoryTest, AControlEventWithoutAReportLeavesTheDirectoryAlone) {
  ScratchDirectory dir;
  dir.WriteFile("OF-STATS", "old");
  EXPECT_EQ(HandleControlEvent(CTRL_C_EVENT), static_cast<DWORD>(STATUS_CONTROL_C_EXIT));
  EXPECT_EQ(dir.Listing(), "OF-STATS\n");
  // After a report put in place, too.
  DiskDirectory directory(dir.Path());
  std::unique_ptr<ReportOutput> report = StartSoleOutput(directory, "OF-STATS");
  report->Write("new");
  report->Commit();
  EXPECT_EQ(HandleControlEvent(CTRL_C_EVENT), static_cast<DWORD>(STATUS_CONTROL_C_EXIT));
  EXPECT_EQ(dir.Listing(), "OF-STATS\n");
  EXPECT_EQ(dir.ReadFile("OF-STATS"), "new");
}

// The game directory "game" and the web site's folder "www" in `dir`.
void MakeGameAndSite(const ScratchDirectory& dir) {
  ASSERT_TRUE(::CreateDirectoryW(Wide(dir.PathOf("game")).c_str(), nullptr));
  ASSERT_TRUE(::CreateDirectoryW(Wide(dir.PathOf("www")).c_str(), nullptr));
  dir.WriteFile("game/ORB.EXE", "");
  dir.WriteFile("game/WINNERS.ORB", "1\r\nZorro\r\n");
}

TEST(WindowsDiskDirectoryTest, AnOutputThatIsAHardLinkOfAGameFileIsRefused) {
  ScratchDirectory dir;
  MakeGameAndSite(dir);
  ASSERT_TRUE(::CreateHardLinkW(Wide(dir.PathOf("www/data.json")).c_str(),
                                Wide(dir.PathOf("game/WINNERS.ORB")).c_str(), nullptr));
  DiskDirectory game(dir.PathOf("game"));
  const std::string data = dir.PathOf("www/data.json");
  EXPECT_EQ(game.RefusedOutput(std::vector<RequestedOutput>{{"--json", "data", data}}),
            "The data cannot be the game's file WINNERS.ORB (--json " + data + ").");
  // Files of their own, existing or not, are other files.
  dir.WriteFile("www/index.html", "");
  EXPECT_EQ(
      game.RefusedOutput(std::vector<RequestedOutput>{
          {"--html", "web page", dir.PathOf("www/index.html")}, {"--json", "data", "Data.json"}}),
      "");
}

// (Wine's CreateSymbolicLinkW makes no link, so links are tested on POSIX.)
TEST(WindowsDiskDirectoryTest, AnOutputUnderAnotherSpellingOfItsFolderIsRefused) {
  ScratchDirectory dir;
  MakeGameAndSite(dir);
  DiskDirectory game(dir.PathOf("game"));
  const std::string program = dir.PathOf("WWW\\..\\GAME\\orb.exe");
  EXPECT_EQ(game.RefusedOutput(std::vector<RequestedOutput>{{"--html", "web page", program}}),
            "The web page cannot be the game's file ORB.EXE (--html " + program + ").");
  const std::string page = dir.PathOf("www/page.html");
  EXPECT_EQ(game.RefusedOutput(std::vector<RequestedOutput>{
                {"--html", "web page", page}, {"--json", "data", "..\\www\\PAGE.html"}}),
            "The web page and the data cannot be one file (--html " + page +
                ", --json ..\\www\\PAGE.html).");
}

}  // namespace
}  // namespace ofstats
