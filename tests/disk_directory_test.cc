// The game directory on a POSIX disk: links, files that are no regular file
// or cannot be opened, and the life of the report's temporary file, which is
// also the run's lock.
#include "platform/disk_directory.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "common/error_stop.h"
#include "support/file_content.h"
#include "support/scratch_directory.h"
#include "support/sole_output.h"

namespace ofstats {
namespace {

using testing::Content;
using testing::ScratchDirectory;
using testing::StartSoleOutput;

TEST(DiskDirectoryTest, ALinkToAFileIsFoundAndALinkToADirectoryIsNot) {
  ScratchDirectory dir;
  dir.WriteFile("game", "linked");
  ASSERT_EQ(::mkdir(dir.PathOf("folder").c_str(), 0755), 0);
  ASSERT_EQ(::symlink("game", dir.PathOf("ORB02.DAT").c_str()), 0);
  ASSERT_EQ(::symlink("folder", dir.PathOf("ORB03.DAT").c_str()), 0);
  DiskDirectory directory(dir.Path());
  std::unique_ptr<InputFile> file = directory.OpenForReading("ORB02.DAT");
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(Content(*file), "linked");
  EXPECT_EQ(directory.OpenForReading("ORB03.DAT"), nullptr);
}

TEST(DiskDirectoryTest, ANamedPipeCountsAsMissingWithoutWaitingForAWriter) {
  ScratchDirectory dir;
  ASSERT_EQ(::mkfifo(dir.PathOf("ORB02.DAT").c_str(), 0644), 0);
  ASSERT_EQ(::mkfifo(dir.PathOf("winners.orb").c_str(), 0644), 0);
  // Opened in a child with an alarm set: a wait for a writer ends it by
  // SIGALRM instead of hanging the tests.
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::alarm(10);
    DiskDirectory directory(dir.Path());
    bool missing = directory.OpenForReading("ORB02.DAT") == nullptr &&
                   directory.OpenForReading("WINNERS.ORB") == nullptr;
    ::_exit(missing ? 0 : 1);
  }
  int wait = 0;
  ASSERT_EQ(::waitpid(child, &wait, 0), child);
  ASSERT_TRUE(WIFEXITED(wait)) << "ended by signal " << WTERMSIG(wait) << " (it blocked)";
  EXPECT_EQ(WEXITSTATUS(wait), 0) << "a named pipe was opened as a file";
}

// Whether, in `dir`, the unreadable ORB02.DAT and orb03.dat are error stops
// that name them and the readable ORB04.DAT opens.
bool UnreadableFilesStop(const ScratchDirectory& dir) {
  DiskDirectory directory(dir.Path());
  auto stops = [&](const std::string& upperName, const std::string& onDisk) {
    try {
      directory.OpenForReading(upperName);
    } catch (const ErrorStop& stop) {
      return std::string(stop.what()) ==
             "The file " + onDisk + " cannot be opened (" + std::strerror(EACCES) + ").";
    }
    return false;
  };
  return stops("ORB02.DAT", "ORB02.DAT") && stops("ORB03.DAT", "orb03.dat") &&
         directory.OpenForReading("ORB04.DAT") != nullptr;
}

void MakeUnreadableFiles(ScratchDirectory& dir) {
  ASSERT_EQ(::chmod(dir.Path().c_str(), 0755), 0);
  dir.WriteFile("ORB02.DAT", "locked");
  dir.WriteFile("orb03.dat", "locked");
  dir.WriteFile("ORB04.DAT", "open");
  ASSERT_EQ(::chmod(dir.PathOf("ORB02.DAT").c_str(), 0), 0);
  ASSERT_EQ(::chmod(dir.PathOf("orb03.dat").c_str(), 0), 0);
  ASSERT_EQ(::chmod(dir.PathOf("ORB04.DAT").c_str(), 0644), 0);
}

TEST(DiskDirectoryTest, AFileThatCannotBeOpenedIsAnErrorStop) {
  if (::geteuid() == 0) {
    GTEST_SKIP() << "running as root, who can open a file of mode 000";
  }
  ScratchDirectory dir;
  MakeUnreadableFiles(dir);
  EXPECT_TRUE(UnreadableFilesStop(dir));
}

TEST(DiskDirectoryTest, AFileItsUserCannotOpenIsAnErrorStop) {
  // Root may open any file, so the files are opened as the user "nobody".
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to open as another user; covered above";
  ScratchDirectory dir;
  MakeUnreadableFiles(dir);
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
    ::_exit(UnreadableFilesStop(dir) ? 0 : 1);
  }
  int wait = 0;
  ASSERT_EQ(::waitpid(child, &wait, 0), child);
  ASSERT_TRUE(WIFEXITED(wait));
  ASSERT_NE(WEXITSTATUS(wait), 2) << "cannot become the user nobody";
  EXPECT_EQ(WEXITSTATUS(wait), 0) << "an unreadable file was not the error stop, or a readable "
                                     "one did not open";
}

TEST(DiskDirectoryTest, TheReplacedReportKeepsItsPermissionBits) {
  ScratchDirectory dir;
  dir.WriteFile("OF-STATS", "old");
  ASSERT_EQ(::chmod(dir.PathOf("OF-STATS").c_str(), 0604), 0);
  DiskDirectory directory(dir.Path());
  std::unique_ptr<ReportOutput> report = StartSoleOutput(directory, "OF-STATS");
  report->Write("new");
  report->Commit();
  EXPECT_EQ(dir.ReadFile("OF-STATS"), "new");
  struct stat info {};
  ASSERT_EQ(::stat(dir.PathOf("OF-STATS").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0604u);
}

// Whether some open file description holds the lock on `path`: a lock
// taken without waiting on a description of its own fails then.
bool LockIsHeld(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  ::close(fd);
  return held;
}

TEST(DiskDirectoryTest, TheTemporaryFileIsHeldLockedWhileTheReportIsWritten) {
  ScratchDirectory dir;
  DiskDirectory directory(dir.Path());
  std::unique_ptr<ReportOutput> report = StartSoleOutput(directory, "OF-STATS");
  EXPECT_TRUE(LockIsHeld(dir.PathOf("OF-STATS.lock")));
  report->Write("text");
  report->Commit();
  EXPECT_EQ(dir.Listing(), "OF-STATS\n");
  EXPECT_FALSE(LockIsHeld(dir.PathOf("OF-STATS"))) << "the lock outlived the report's writing";
}

TEST(DiskDirectoryTest, ALockLeftByAKilledProcessIsTakenOverAndEmptied) {
  ScratchDirectory dir;
  dir.WriteFile("OF-STATS", "old");
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // A run killed while it writes: nothing of it cleans up.
    DiskDirectory directory(dir.Path());
    std::unique_ptr<ReportOutput> report = StartSoleOutput(directory, "OF-STATS");
    report->Write(std::string(100000, 'k'));  // more than the writer holds back
    ::kill(::getpid(), SIGKILL);
    ::_exit(1);
  }
  int wait = 0;
  ASSERT_EQ(::waitpid(child, &wait, 0), child);
  ASSERT_TRUE(WIFSIGNALED(wait));
  ASSERT_EQ(dir.Listing(), "OF-STATS\nOF-STATS.lock\n") << "the killed run left no lock";
  EXPECT_EQ(dir.ReadFile("OF-STATS.lock").size(), 100000u);

  DiskDirectory directory(dir.Path());
  std::unique_ptr<ReportOutput> report = StartSoleOutput(directory, "OF-STATS");
  EXPECT_TRUE(LockIsHeld(dir.PathOf("OF-STATS.lock")));
  EXPECT_EQ(dir.ReadFile("OF-STATS.lock"), "") << "what the killed run wrote is still there";
  report->Write("new");
  report->Commit();
  EXPECT_EQ(dir.ReadFile("OF-STATS"), "new");
  EXPECT_EQ(dir.Listing(), "OF-STATS\n");
}

TEST(DiskDirectoryTest, ALockHeldByAnotherProcessIsRefusedAndLeftAsItIs) {
  ScratchDirectory dir;
  dir.WriteFile("OF-STATS", "old");
  dir.WriteFile("OF-STATS.lock", "the other run's bytes");
  // Another run: it says when it holds the lock, and holds it until the
  // test closes the other pipe.
  int ready[2];
  int release[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(release), 0);
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(ready[0]);
    ::close(release[1]);
    int fd = ::open(dir.PathOf("OF-STATS.lock").c_str(), O_WRONLY);
    if (fd < 0 || ::flock(fd, LOCK_EX) != 0) ::_exit(1);
    char byte = 'L';
    if (::write(ready[1], &byte, 1) != 1) ::_exit(1);
    while (::read(release[0], &byte, 1) > 0) {
    }
    ::_exit(0);
  }
  ::close(ready[1]);
  ::close(release[0]);
  char byte = 0;
  ASSERT_EQ(::read(ready[0], &byte, 1), 1) << "the other process took no lock";
  ::close(ready[0]);
  ASSERT_TRUE(LockIsHeld(dir.PathOf("OF-STATS.lock")));
  DiskDirectory directory(dir.Path());
  try {
    StartSoleOutput(directory, "OF-STATS");
    ADD_FAILURE() << "a held lock was taken";
  } catch (const ErrorStop& stop) {
    EXPECT_EQ(std::string(stop.what()),
              "The report OF-STATS cannot be replaced now: " + dir.PathOf("OF-STATS.lock") +
                  " is held by another run of OF-STATS; nothing is written.");
  }
  EXPECT_EQ(dir.ReadFile("OF-STATS.lock"), "the other run's bytes");
  EXPECT_EQ(dir.ReadFile("OF-STATS"), "old");
  ::close(release[1]);
  int wait = 0;
  ASSERT_EQ(::waitpid(child, &wait, 0), child);
  EXPECT_TRUE(WIFEXITED(wait) && WEXITSTATUS(wait) == 0);
}

TEST(DiskDirectoryTest, AFirstReportGetsTheModeOfANewFile) {
  ScratchDirectory dir;
  const mode_t before = ::umask(027);
  {
    DiskDirectory directory(dir.Path());
    std::unique_ptr<ReportOutput> report = StartSoleOutput(directory, "OF-STATS");
    report->Commit();
  }
  ::umask(before);
  struct stat info {};
  ASSERT_EQ(::stat(dir.PathOf("OF-STATS").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
}

struct OutputOnDiskCase {
  const char* label;
  // Made in the scratch folder, which holds the game directory "game", the
  // web site's "www" and "store": ln -s (target, name) or ln (target, name).
  std::vector<std::pair<std::string, std::string>> symbolicLinks;
  std::vector<std::pair<std::string, std::string>> hardLinks;
  std::vector<RequestedOutput> outputs;  // "<root>" stands for the scratch folder
  std::string refused;
};

TEST(DiskDirectoryTest, AnOutputIsNoGameFileNorAnotherOutputThroughAnyLink) {
  const std::vector<OutputOnDiskCase> cases = {
      {"a page on the web site", {}, {}, {{"--html", "web page", "<root>/www/page.html"}}, ""},
      {"a link of the page's name to the game's program",
       {{"../game/ORB.EXE", "www/page.html"}},
       {},
       {{"--html", "web page", "<root>/www/page.html"}},
       "The web page cannot be the game's file ORB.EXE (--html <root>/www/page.html)."},
      {"a link of the page's name to a game file not made yet",
       {{"ORB37.DAT", "game/page.html"}},
       {},
       {{"--html", "web page", "page.html"}},
       "The web page cannot be the game's file ORB37.DAT (--html page.html)."},
      {"a hard link of the winners file",
       {},
       {{"game/WINNERS.ORB", "www/data.json"}},
       {{"--json", "data", "<root>/www/data.json"}},
       "The data cannot be the game's file WINNERS.ORB (--json <root>/www/data.json)."},
      {"a link of a folder to the game directory",
       {{"../game", "www/orb"}},
       {},
       {{"--json", "data", "<root>/www/orb/winners.orb"}},
       "The data cannot be the game's file WINNERS.ORB (--json <root>/www/orb/winners.orb)."},
      {"a link of a folder, to a game file not made yet",
       {{"../game", "www/orb"}},
       {},
       {{"--html", "web page", "<root>/www/orb/ORB20.DAT"}},
       "The web page cannot be the game's file ORB20.DAT (--html <root>/www/orb/ORB20.DAT)."},
      {"a game file that is a link elsewhere",
       {{"../store/orb-program", "game/ORB.EXE"}},
       {},
       {{"--html", "web page", "../store/orb-program"}},
       "The web page cannot be the game's file ORB.EXE (--html ../store/orb-program)."},
      {"two outputs that are hard links of one file",
       {},
       {{"www/index.html", "www/data.json"}},
       {{"--html", "web page", "<root>/www/index.html"}, {"--json", "data", "../www/data.json"}},
       "The web page and the data cannot be one file (--html <root>/www/index.html, --json "
       "../www/data.json)."},
      {"two outputs through a link of a folder",
       {{"../www", "game/site"}},
       {},
       {{"--html", "web page", "<root>/www/p.html"}, {"--json", "data", "site/p.html"}},
       "The web page and the data cannot be one file (--html <root>/www/p.html, --json "
       "site/p.html)."},
      {"two outputs in two cases",
       {},
       {},
       {{"--html", "web page", "P.html"}, {"--json", "data", "p.html"}},
       ""},
  };
  for (const OutputOnDiskCase& c : cases) {
    SCOPED_TRACE(c.label);
    ScratchDirectory dir;
    for (const char* folder : {"game", "www", "store"}) {
      ASSERT_EQ(::mkdir(dir.PathOf(folder).c_str(), 0755), 0);
    }
    for (const char* name : {"game/ORB.EXE", "game/ORB07.DAT", "game/WINNERS.ORB",
                             "store/orb-program", "www/index.html"}) {
      dir.WriteFile(name, name);
    }
    for (const auto& [target, name] : c.symbolicLinks) {
      ::unlink(dir.PathOf(name).c_str());
      ASSERT_EQ(::symlink(target.c_str(), dir.PathOf(name).c_str()), 0) << name;
    }
    for (const auto& [target, name] : c.hardLinks) {
      ASSERT_EQ(::link(dir.PathOf(target).c_str(), dir.PathOf(name).c_str()), 0) << name;
    }
    auto inRoot = [&dir](std::string text) {
      for (size_t at; (at = text.find("<root>")) != std::string::npos;) {
        text.replace(at, 6, dir.Path());
      }
      return text;
    };
    std::vector<RequestedOutput> outputs = c.outputs;
    for (RequestedOutput& output : outputs) output.File = inRoot(output.File);
    DiskDirectory game(dir.PathOf("game"));
    EXPECT_EQ(game.RefusedOutput(outputs), inRoot(c.refused));
  }
}

}  // namespace
}  // namespace ofstats
