// Which entry a file name opens in the game directory, against the layer in
// memory: on a folder that tells names apart by case and on one that does
// not, with listings and openings that fail.
#include "common/system_directory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

TEST_P(SystemDirectoryTest, AFileThatCannotBeOpenedCountsAsMissing) {
  Add("orb02.dat");
  for (int call = 1; call <= 2; ++call) {
    files_.FailAt(FileCall::OpenForReading, call, {FailureKind::SharingViolation, "Held"});
  }
  EXPECT_EQ(Opened(), "");
}

TEST_P(SystemDirectoryTest, AFolderThatCannotBeListedFindsNoOtherCase) {
  Add("orb02.dat");
  files_.FailAt(FileCall::List, 1, {FailureKind::InputOutput, "EIO"});
  EXPECT_EQ(Opened(), "");
}

TEST(SystemDirectoryListingTest, ACaseSensitiveFolderIsListedOnlyWhenTheExactNameIsMissing) {
  FakeSystemFiles files;
  files.Entries["games/ORB02.DAT"] = {FileKind::Regular, "game", {}};
  SystemDirectory directory(files, "games");
  EXPECT_NE(directory.OpenForReading("ORB02.DAT"), nullptr);
  EXPECT_EQ(files.Calls(FileCall::List), 0);
  // An exact name that exists but cannot be opened is not looked for in
  // other cases.
  files.Entries["games/orb03.dat"] = {FileKind::Regular, "game", {}};
  files.FailAt(FileCall::OpenForReading, 2, {FailureKind::Permission, "Denied"});
  files.Entries["games/ORB03.DAT"] = {FileKind::Regular, "game", {}};
  EXPECT_EQ(directory.OpenForReading("ORB03.DAT"), nullptr);
  EXPECT_EQ(files.Calls(FileCall::List), 0);
}

TEST(SystemDirectoryListingTest, AnAnyCaseFolderGivesTheNameOnDiskAndIsAskedWhenUnlisted) {
  FakeSystemFiles files;
  files.AnyCase = true;
  files.Entries["games/orb02.dat"] = {FileKind::Regular, "game", {}};
  SystemDirectory directory(files, "games");
  std::unique_ptr<InputFile> file = directory.OpenForReading("ORB02.DAT");
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->Name(), "orb02.dat");
  // A folder that may be passed but not listed is asked for the exact name,
  // which the folder finds in any case.
  files.FailAt(FileCall::List, 2, {FailureKind::PermissionOrHeldOpen, "Access is denied"});
  file = directory.OpenForReading("ORB02.DAT");
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->Name(), "ORB02.DAT");
  EXPECT_EQ(Content(*file), "game");
}

}  // namespace
}  // namespace ofstats
