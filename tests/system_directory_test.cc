// Which entry a file name opens in the game directory, against the layer in
// memory: on a folder that tells names apart by case and on one that does
// not, with listings and openings that fail.
#include "files/system_directory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/error_stop.h"
#include "support/fake_system_files.h"
#include "support/file_content.h"

namespace ofstats {
namespace {

using testing::Content;
using testing::FakeSystemFiles;
using testing::FileCall;

class SystemDirectoryTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override { files_.AnyCase = GetParam(); }

  void Add(const std::string& name, FileKind kind = FileKind::Regular) {
    files_.Entries["games/" + name] = {kind, name, {}};
  }

  // The name on disk of the entry that "ORB02.DAT" opens, with its content
  // checked; "" when it counts as missing.
  std::string Opened() {
    SystemDirectory directory(files_, "games");
    std::unique_ptr<InputFile> file = directory.OpenForReading("ORB02.DAT");
    if (!file) return "";
    const std::string name = file->Name();
    EXPECT_EQ(Content(*file), files_.Entries.at("games/" + name).Bytes);
    return name;
  }

  FakeSystemFiles files_;
};

INSTANTIATE_TEST_SUITE_P(Folders, SystemDirectoryTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& testInfo) {
                           return testInfo.param ? "AnyCase" : "CaseSensitive";
                         });

TEST_P(SystemDirectoryTest, OpensTheExactNameElseTheFirstMatchInAnyCase) {
  Add("orb02.dat");
  EXPECT_EQ(Opened(), "orb02.dat");
  Add("Orb02.dat");
  EXPECT_EQ(Opened(), "Orb02.dat");
  Add("ORB02.DAT");
  EXPECT_EQ(Opened(), "ORB02.DAT");
}

TEST_P(SystemDirectoryTest, AnEntryThatIsNoRegularFileCountsAsMissing) {
  for (FileKind kind : {FileKind::Directory, FileKind::Other}) {
    files_.Entries.clear();
    Add("ORB02.DAT", kind);
    EXPECT_EQ(Opened(), "");
    files_.Entries.clear();
    Add("orb02.dat", kind);
    EXPECT_EQ(Opened(), "");
  }
}

// What an opening that fails is, for every kind of failure: only a missing
// file counts as missing; any other is an error stop naming the entry on
// disk (FileHeldOpen when another program holds it, which may pass).
TEST_P(SystemDirectoryTest, AFileThatExistsButCannotBeOpenedIsAnErrorStopNamingIt) {
  struct Case {
    Failure Why;
    bool HeldOpen;
  };
  const Case cases[] = {
      {{FailureKind::Permission, "Permission denied"}, false},
      {{FailureKind::PermissionOrHeldOpen, "Access is denied"}, false},
      {{FailureKind::TooManyOpenFiles, "Too many open files"}, false},
      {{FailureKind::InputOutput, "Input/output error"}, false},
      {{FailureKind::Other, "Stale file handle"}, false},
      {{FailureKind::SharingViolation, "The file is in use"}, true},
  };
  for (const std::string name : {"ORB02.DAT", "orb02.dat"}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(name + ": " + c.Why.Why);
      files_.Entries.clear();
      Add(name);
      files_.Unopenable["games/" + name] = c.Why;
      const std::string message = "The file " + name + " cannot be opened (" + c.Why.Why + ").";
      try {
        Opened();
        ADD_FAILURE() << "opened, or counted as missing";
      } catch (const FileHeldOpen& held) {
        EXPECT_TRUE(c.HeldOpen);
        EXPECT_EQ(held.what(), message);
      } catch (const ErrorStop& stop) {
        EXPECT_FALSE(c.HeldOpen);
        EXPECT_EQ(stop.what(), message);
      }
    }
  }
}

// However many names are missing, the folder is listed once.
TEST_P(SystemDirectoryTest, ListsTheFolderAtMostOnce) {
  Add("orb07.dat");
  SystemDirectory directory(files_, "games");
  for (int game = 1; game <= 50; ++game) {
    const std::string name = (game < 10 ? "ORB0" : "ORB") + std::to_string(game) + ".DAT";
    EXPECT_EQ(directory.OpenForReading(name) != nullptr, game == 7) << name;
  }
  EXPECT_EQ(files_.Calls(FileCall::List), 1);
}

// A folder that cannot be listed: one that finds names in any case is
// asked for the exact name; on one that does not, another case cannot be
// found, and only a missing folder or one that may be passed but not read
// leaves the name missing.
TEST_P(SystemDirectoryTest, AFolderThatCannotBeListedStillOpensTheExactName) {
  const bool anyCase = GetParam();
  struct Case {
    Failure Why;
    bool CaseSensitiveStops;
  };
  const Case cases[] = {
      {{FailureKind::Missing, "No such file or directory"}, false},
      {{FailureKind::Permission, "Permission denied"}, false},
      {{FailureKind::PermissionOrHeldOpen, "Access is denied"}, false},
      {{FailureKind::InputOutput, "Input/output error"}, true},
      {{FailureKind::TooManyOpenFiles, "Too many open files"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Why.Why);
    FakeSystemFiles files;
    files.AnyCase = anyCase;
    files.Entries["games/ORB02.DAT"] = {FileKind::Regular, "exact", {}};
    files.Entries["games/orb03.dat"] = {FileKind::Regular, "other case", {}};
    files.FailAt(FileCall::List, 1, c.Why);
    SystemDirectory directory(files, "games");
    std::unique_ptr<InputFile> exact = directory.OpenForReading("ORB02.DAT");
    ASSERT_NE(exact, nullptr);
    EXPECT_EQ(exact->Name(), "ORB02.DAT");
    EXPECT_EQ(Content(*exact), "exact");
    if (anyCase) {
      // The folder finds the name in any case; its name on disk is unknown.
      std::unique_ptr<InputFile> other = directory.OpenForReading("ORB03.DAT");
      ASSERT_NE(other, nullptr);
      EXPECT_EQ(Content(*other), "other case");
      EXPECT_EQ(directory.OpenForReading("ORB04.DAT"), nullptr);
    } else if (c.CaseSensitiveStops) {
      try {
        directory.OpenForReading("ORB03.DAT");
        ADD_FAILURE() << "no error stop";
      } catch (const ErrorStop& stop) {
        EXPECT_EQ(stop.what(),
                  "The file ORB03.DAT cannot be looked for, as the folder cannot be listed (" +
                      c.Why.Why + ").");
      }
    } else {
      EXPECT_EQ(directory.OpenForReading("ORB03.DAT"), nullptr);
    }
  }
}

// A listing that breaks off part-way is not the end of the folder: a name
// that the listing is needed for is the error stop naming the folder, by
// its full path where the system tells it, and the system's reason. On a
// folder that tells cases apart an exact name still opens without it.
TEST_P(SystemDirectoryTest, AListingThatBreaksOffIsAnErrorStopNamingTheFolder) {
  const bool anyCase = GetParam();
  struct Case {
    std::string Why;
    bool FullPathFails;
    std::string Folder;  // as the message names it
  };
  const Case cases[] = {
      {"Input/output error", false, "/srv/orbis/games"},
      {"Stale file handle", true, "games"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Why);
    FakeSystemFiles files;
    files.AnyCase = anyCase;
    files.Entries["games/ORB02.DAT"] = {FileKind::Regular, "exact", {}};
    files.Entries["games/orb03.dat"] = {FileKind::Regular, "other case", {}};
    files.FailAt(FileCall::List, 1, {FailureKind::ListingBrokenOff, c.Why});
    if (c.FullPathFails) files.FailAt(FileCall::FullPath, 1, {FailureKind::Missing, "gone"});
    SystemDirectory directory(files, "games");
    if (!anyCase) {
      std::unique_ptr<InputFile> exact = directory.OpenForReading("ORB02.DAT");
      ASSERT_NE(exact, nullptr);
      EXPECT_EQ(Content(*exact), "exact");
    }
    try {
      directory.OpenForReading("ORB03.DAT");
      ADD_FAILURE() << "no error stop";
    } catch (const ErrorStop& stop) {
      EXPECT_EQ(stop.what(),
                "The file ORB03.DAT cannot be looked for, as the listing of the "
                "directory " +
                    c.Folder + " broke off (" + c.Why + ").");
    }
    EXPECT_EQ(files.Calls(FileCall::List), 1);
  }
}

TEST(SystemDirectoryListingTest, ACaseSensitiveFolderIsListedOnlyWhenTheExactNameIsMissing) {
  FakeSystemFiles files;
  files.Entries["games/ORB02.DAT"] = {FileKind::Regular, "game", {}};
  SystemDirectory directory(files, "games");
  EXPECT_NE(directory.OpenForReading("ORB02.DAT"), nullptr);
  EXPECT_EQ(files.Calls(FileCall::List), 0);
  // An exact name that exists but cannot be opened is not looked for in
  // other cases: it is the error stop.
  files.Entries["games/orb03.dat"] = {FileKind::Regular, "game", {}};
  files.FailAt(FileCall::OpenForReading, 2, {FailureKind::Permission, "Denied"});
  files.Entries["games/ORB03.DAT"] = {FileKind::Regular, "game", {}};
  EXPECT_THROW(directory.OpenForReading("ORB03.DAT"), ErrorStop);
  EXPECT_EQ(files.Calls(FileCall::List), 0);
}

TEST(SystemDirectoryListingTest, AnAnyCaseFolderGivesTheNameOnDisk) {
  FakeSystemFiles files;
  files.AnyCase = true;
  files.Entries["games/orb02.dat"] = {FileKind::Regular, "game", {}};
  SystemDirectory directory(files, "games");
  std::unique_ptr<InputFile> file = directory.OpenForReading("ORB02.DAT");
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->Name(), "orb02.dat");
}

}  // namespace
}  // namespace ofstats
