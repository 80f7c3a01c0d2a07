#include "platform/disk_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "common/error_stop.h"
#include "platform/posix/guarded_file.h"
#include "platform/posix/report_system_calls.h"

namespace ofstats {

namespace {

FailureKind KindOf(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
      return FailureKind::Missing;
    case EACCES:
    case EPERM:
      return FailureKind::Permission;
    case EMFILE:
    case ENFILE:
      return FailureKind::TooManyOpenFiles;
    case EIO:
      return FailureKind::InputOutput;
    default:
      return FailureKind::Other;
  }
}

Failure Failed(int error) { return Failure{KindOf(error), std::strerror(error)}; }
Failure LastFailure() { return Failed(errno); }

// The permission bits of a newly created file: 0666 less the umask.
mode_t NewFileMode() {
  mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

int64_t ModifiedNanoseconds(const struct stat& info) {
  return static_cast<int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
}

// A file opened for reading, with what the open's fstat told of it: its
// first Stamp, and its size, so that a read that gets less than it asked for
// once the whole file has been read tells the end without another read.
class DiskInputFile : public InputFile {
 public:
  DiskInputFile(int fd, std::string name, FileStamp opened)
      : fd_(fd), name_(std::move(name)), opened_(opened) {}
  ~DiskInputFile() override { ::close(fd_); }
  DiskInputFile(const DiskInputFile&) = delete;
  DiskInputFile& operator=(const DiskInputFile&) = delete;
  size_t Read(char* buffer, size_t size) override {
    if (atEnd_) return 0;
    const size_t got = Retried([&] { return ::read(fd_, buffer, size); });
    offset_ += got;
    atEnd_ = got < size && offset_ >= opened_.Size;
    return got;
  }
  size_t ReadAt(char* buffer, size_t size, uint64_t offset) override {
    return Retried([&] { return ::pread(fd_, buffer, size, static_cast<off_t>(offset)); });
  }
  const std::string& Name() const override { return name_; }
  // The first is what the open found; a change after it shows in the next.
  // A file that cannot be asked tells a time of 0, which waits for nothing.
  FileStamp Stamp() override {
    if (!stamped_) {
      stamped_ = true;
      return opened_;
    }
    struct stat info {};
    if (::fstat(fd_, &info) != 0) return {};
    return {static_cast<uint64_t>(info.st_size), ModifiedNanoseconds(info)};
  }

 private:
  // What `read` read, tried again when interrupted. The file was opened
  // without blocking, which a regular file may still heed on some file
  // systems: a read that would block makes it block from then on.
  template <typename ReadCall>
  size_t Retried(ReadCall read) {
    for (;;) {
      const ssize_t got = read();
      if (got >= 0) return static_cast<size_t>(got);
      const int error = errno;
      if (error == EINTR) continue;
      if (error == EAGAIN || error == EWOULDBLOCK) {
        const int flags = ::fcntl(fd_, F_GETFL);
        if (flags >= 0 && (flags & O_NONBLOCK) != 0 &&
            ::fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK) == 0) {
          continue;
        }
      }
      throw ErrorStop("the file cannot be read (" + std::string(std::strerror(error)) + ").");
    }
  }

  int fd_;
  std::string name_;
  FileStamp opened_;
  bool stamped_ = false;
  uint64_t offset_ = 0;  // where Read goes on
  bool atEnd_ = false;
};

FileStatus StatusOf(const struct stat& info) {
  FileStatus status;
  status.Kind = S_ISREG(info.st_mode)   ? FileKind::Regular
                : S_ISDIR(info.st_mode) ? FileKind::Directory
                                        : FileKind::Other;
  status.Size = static_cast<uint64_t>(info.st_size);
  status.ModifiedNanoseconds = ModifiedNanoseconds(info);
  status.Ownership = {static_cast<int64_t>(info.st_uid), static_cast<int64_t>(info.st_gid),
                      static_cast<uint32_t>(info.st_mode & 07777)};
  return status;
}

class PosixLockedFile : public LockedFile {
 public:
  PosixLockedFile(const ReportSystemCalls& calls, int fd) : calls_(calls), fd_(fd) {}
  ~PosixLockedFile() override {
    if (fd_ >= 0) RemoveGuardedFile(fd_);
  }
  PosixLockedFile(const PosixLockedFile&) = delete;
  PosixLockedFile& operator=(const PosixLockedFile&) = delete;

  Result<Done> Empty() override {
    if (::ftruncate(fd_, 0) != 0) return LastFailure();
    return Done{};
  }

  Result<size_t> Write(std::string_view bytes) override {
    for (;;) {
      ssize_t written = calls_.write(fd_, bytes.data(), bytes.size());
      if (written > 0) return static_cast<size_t>(written);
      if (written == 0) return Failed(ENOSPC);
      if (errno != EINTR) return LastFailure();
    }
  }

  Result<Done> Sync() override {
    if (calls_.fsync(fd_) != 0) return LastFailure();
    return Done{};
  }

  // The owner only as root, the group where the user belongs to it.
  void TakeOwnership(const FileOwnership* old) override {
    if (old == nullptr) {
      // Asked only now: a report that replaces another never needs it.
      ::fchmod(fd_, NewFileMode());
      return;
    }
    const auto owner = static_cast<uid_t>(old->Owner);
    const auto group = static_cast<gid_t>(old->Group);
    if (::fchown(fd_, owner, group) != 0 && ::fchown(fd_, static_cast<uid_t>(-1), group) != 0) {
      // Neither is permitted: the report stays the user's own.
    }
    // After the owner, since a change of owner clears the set-user-ID bits.
    ::fchmod(fd_, static_cast<mode_t>(old->Bits & 07777));
  }

  Result<Done> PutInPlace(const std::string& target) override {
    if (RenameGuardedFile(fd_, target.c_str(), calls_.rename) != 0) return LastFailure();
    // The bytes are on disk and in place; nothing a close could report
    // changes that.
    ::close(fd_);
    fd_ = -1;
    return Done{};
  }

 private:
  ReportSystemCalls calls_;
  int fd_;
};

class PosixHeldEndings : public HeldEndings {
  HeldEndingSignals held_;
};

// The errors of a file system that makes no second name for a file (FAT,
// some network file systems) or refuses it for this file (a file of
// another user where links to it are protected).
bool MakesNoLinkHere(int error) {
  return error == EPERM || error == EOPNOTSUPP || error == EMLINK || error == ENOSYS;
}

class PosixFiles : public SystemFiles {
 public:
  explicit PosixFiles(const ReportSystemCalls& calls) : calls_(calls) {}

  bool FindsNamesInAnyCase() const override { return false; }
  bool HeldFileKeepsItsNames() const override { return false; }

  std::string PathIn(const std::string& folder, const std::string& name) const override {
    return folder + "/" + name;
  }

  Result<std::vector<DirectoryEntry>> List(const std::string& folder) override {
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return LastFailure();
    std::vector<DirectoryEntry> entries;
    // readdir ends the listing and fails alike, with a null entry; only
    // errno tells them apart.
    for (;;) {
      errno = 0;
      const dirent* entry = ::readdir(dir);
      if (entry == nullptr) break;
      entries.push_back({entry->d_name, false});
    }
    const int error = errno;
    ::closedir(dir);
    if (error != 0) return Failure{FailureKind::ListingBrokenOff, std::strerror(error)};
    return entries;
  }

  Result<OpenedFile> OpenForReading(const std::string& path, const std::string& name) override {
    // Opening without blocking keeps a named pipe from stalling the run; it
    // is then told apart by its kind.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return LastFailure();
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
      Failure failure = LastFailure();
      ::close(fd);
      return failure;
    }
    // The descriptor stays without blocking: only a regular file is read,
    // and reading one does not heed it.
    FileStatus status = StatusOf(info);
    return OpenedFile{std::make_unique<DiskInputFile>(
                          fd, name, FileStamp{status.Size, status.ModifiedNanoseconds}),
                      std::move(status)};
  }

  // Each relative link is read against the folder of the link itself.
  Result<std::string> ResolveLinks(const std::string& start) override {
    std::string path = start;
    for (int depth = 0; depth < 40; ++depth) {
      struct stat info {};
      if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
      std::vector<char> target(PATH_MAX + 1);
      ssize_t length = ::readlink(path.c_str(), target.data(), PATH_MAX);
      if (length < 0) return LastFailure();
      std::string link(target.data(), static_cast<size_t>(length));
      if (!link.empty() && link[0] == '/') {
        path = link;
      } else {
        size_t slash = path.rfind('/');
        path = (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + link;
      }
    }
    return Failure{FailureKind::Other, "too many symbolic links"};
  }

  Result<FileStatus> Stat(const std::string& path) override {
    struct stat info {};
    FileStatus status;
    if (::stat(path.c_str(), &info) != 0) {
      if (errno != ENOENT) return LastFailure();
      return status;
    }
    return StatusOf(info);
  }

  Result<Done> CheckWritable(const std::string& path) override {
    if (::access(path.c_str(), W_OK) != 0) return LastFailure();
    return Done{};
  }

  Result<Done> CheckFolderWritable(const std::string& folder) override {
    if (::access(folder.c_str(), W_OK | X_OK) != 0) return LastFailure();
    return Done{};
  }

  std::string FolderOf(const std::string& path) const override {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
  }

  Result<std::string> FullPath(const std::string& folder) override {
    char* full = ::realpath(folder.c_str(), nullptr);
    if (full == nullptr) return LastFailure();
    std::string path(full);
    std::free(full);
    return path;
  }

  Result<EntryKind> EntryKindAt(const std::string& path) override {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
      if (errno == ENOENT) return EntryKind::Missing;
      return LastFailure();
    }
    if (S_ISREG(info.st_mode)) return EntryKind::Regular;
    if (S_ISDIR(info.st_mode)) return EntryKind::Directory;
    if (S_ISLNK(info.st_mode)) return EntryKind::SymbolicLink;
    if (S_ISFIFO(info.st_mode)) return EntryKind::NamedPipe;
    if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode)) return EntryKind::Device;
    return EntryKind::Other;
  }

  Result<LockAttempt> CreateAndLock(const std::string& path) override {
    int fd = -1;
    switch (TakeGuardedFile(path.c_str(), &fd)) {
      case GuardedFileResult::Taken:
        return LockAttempt{LockOutcome::Taken, std::make_unique<PosixLockedFile>(calls_, fd)};
      case GuardedFileResult::Replaced:
        return LockAttempt{LockOutcome::Replaced, nullptr};
      case GuardedFileResult::NotAFileOfItsOwn:
        return LockAttempt{LockOutcome::NotAFileOfItsOwn, nullptr};
      case GuardedFileResult::HeldElsewhere:
        return Failure{FailureKind::HeldElsewhere, std::strerror(EWOULDBLOCK)};
      case GuardedFileResult::Failed:
        break;
    }
    return LastFailure();
  }

  std::unique_ptr<HeldEndings> HoldEndings() override {
    return std::make_unique<PosixHeldEndings>();
  }

  Result<KeptAs> KeepBeside(const std::string& path, const std::string& beside) override {
    if (::link(path.c_str(), beside.c_str()) == 0) return KeptAs::SecondName;
    if (!MakesNoLinkHere(errno)) return LastFailure();
    if (calls_.rename(path.c_str(), beside.c_str()) != 0) return LastFailure();
    return KeptAs::MovedAside;
  }

  Result<Done> Rename(const std::string& from, const std::string& to) override {
    if (calls_.rename(from.c_str(), to.c_str()) != 0) return LastFailure();
    return Done{};
  }

  Result<Done> Remove(const std::string& path) override {
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) return LastFailure();
    return Done{};
  }

  Result<FileIdentity> IdentityOf(const std::string& path) override {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return LastFailure();
    return FileIdentity{static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino)};
  }

  Result<EntryIdentity> EntryIdentityOf(const std::string& path) override {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return LastFailure();
    if (S_ISLNK(info.st_mode)) return EntryIdentity{true, {}};
    return EntryIdentity{false, FileIdentity{static_cast<uint64_t>(info.st_dev),
                                             static_cast<uint64_t>(info.st_ino)}};
  }

 private:
  ReportSystemCalls calls_;
};

}  // namespace

ReportSystemCalls RealReportSystemCalls() {
  return ReportSystemCalls{&::write, &::fsync, &::rename};
}

std::unique_ptr<SystemFiles> MakeDiskFiles() { return MakeDiskFiles(RealReportSystemCalls()); }

std::unique_ptr<SystemFiles> MakeDiskFiles(const ReportSystemCalls& calls) {
  return std::make_unique<PosixFiles>(calls);
}

}  // namespace ofstats
