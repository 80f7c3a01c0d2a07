// The system's files beyond 32 bits: a file over 4 GiB and a file time after
// January 2038. A 32-bit build (armhf) gets there only with 64-bit time_t
// and off_t; with 32-bit ones the file fails to open and the time wraps.
#if !defined(_WIN32)

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <memory>
#include <string>

#include "files/system_files.h"
#include "platform/disk_files.h"
#include "support/scratch_directory.h"

namespace ofstats {
namespace {

using testing::ScratchDirectory;

// 5 GiB and one byte: beyond both a signed and an unsigned 32-bit size.
constexpr int64_t kLargeSize = (int64_t{5} << 30) + 1;
// 2100-01-01 00:00:00.123456789 UTC, past the signed 32-bit seconds' end.
constexpr int64_t kLateSeconds = 4102444800;
constexpr int64_t kLateNanoseconds = 123456789;

TEST(DiskFileRangeTest, AFileOverFourGibibytesOpensWithItsWholeSize) {
  ScratchDirectory dir;
  const std::string path = dir.PathOf("WINNERS.ORB");
  // A sparse file: the disk holds its first bytes only.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::write(fd, "1\r\n", 3), 3);
  ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(kLargeSize)), 0);
  ASSERT_EQ(::close(fd), 0);

  std::unique_ptr<SystemFiles> files = MakeDiskFiles();
  Result<FileStatus> status = files->Stat(path);
  ASSERT_TRUE(status.Ok()) << status.Error().Why;
  EXPECT_EQ(status.Value().Kind, FileKind::Regular);
  EXPECT_EQ(status.Value().Size, static_cast<uint64_t>(kLargeSize));

  Result<OpenedFile> opened = files->OpenForReading(path, "WINNERS.ORB");
  ASSERT_TRUE(opened.Ok()) << opened.Error().Why;
  EXPECT_EQ(opened.Value().Status.Size, static_cast<uint64_t>(kLargeSize));
  char start[3] = {};
  ASSERT_EQ(opened.Value().File->Read(start, sizeof start), sizeof start);
  EXPECT_EQ(std::string(start, sizeof start), "1\r\n");
}

TEST(DiskFileRangeTest, AFileTimeAfter2038IsTheTimeItHas) {
  ScratchDirectory dir;
  dir.WriteFile("ORB01.DAT", "game");
  const std::string path = dir.PathOf("ORB01.DAT");
  timespec times[2]{};
  times[0].tv_sec = static_cast<time_t>(kLateSeconds);
  times[0].tv_nsec = kLateNanoseconds;
  times[1] = times[0];
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);

  std::unique_ptr<SystemFiles> files = MakeDiskFiles();
  Result<FileStatus> status = files->Stat(path);
  ASSERT_TRUE(status.Ok()) << status.Error().Why;
  EXPECT_EQ(status.Value().ModifiedNanoseconds, kLateSeconds * 1000000000 + kLateNanoseconds);
}

}  // namespace
}  // namespace ofstats

#endif
