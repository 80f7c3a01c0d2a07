#include "platform/disk_directory.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "common/error_stop.h"
#include "common/same_ignoring_case.h"
#include "platform/posix/guarded_file.h"
#include "platform/posix/report_system_calls.h"

namespace ofstats {

namespace {

std::string SystemError() { return std::strerror(errno); }

class DiskInputFile : public InputFile {
 public:
  DiskInputFile(int fd, std::string name) : fd_(fd), name_(std::move(name)) {}
  ~DiskInputFile() override { ::close(fd_); }
  size_t Read(char* buffer, size_t size) override {
    for (;;) {
      ssize_t got = ::read(fd_, buffer, size);
      if (got >= 0) return static_cast<size_t>(got);
      if (errno != EINTR) throw ErrorStop("the file cannot be read (" + SystemError() + ").");
    }
  }
  const std::string& Name() const override { return name_; }

 private:
  int fd_;
  std::string name_;
};

// The report being written into its temporary file, which it holds locked
// from creation to rename.
class DiskReportOutput : public ReportOutput {
 public:
  DiskReportOutput(ReportSystemCalls calls, std::string reportName, std::string target, int fd,
                   mode_t newFileMode)
      : calls_(calls),
        reportName_(std::move(reportName)),
        target_(std::move(target)),
        fd_(fd),
        newFileMode_(newFileMode) {}

  ~DiskReportOutput() override {
    if (!committed_) RemoveGuardedFile(fd_);
  }

  void Write(std::string_view bytes) override {
    // Room for a whole flush at once, so that the bytes are never moved.
    if (buffer_.capacity() < kFlushSize) buffer_.reserve(kFlushSize + 1024);
    buffer_.append(bytes);
    if (buffer_.size() >= kFlushSize) Flush();
  }

  void Commit() override {
    Flush();
    KeepOwnerAndMode();
    if (calls_.fsync(fd_) != 0) Fail("cannot be flushed to disk");
    // Renamed while still locked: a run that opened the file meanwhile sees,
    // once it has the lock, that the lock's name no longer names it.
    if (RenameGuardedFile(target_.c_str(), calls_.rename) != 0) Fail("cannot be put in place");
    committed_ = true;
    // The bytes are on disk and in place; nothing a close could report
    // changes that.
    ::close(fd_);
    fd_ = -1;
  }

 private:
  static constexpr size_t kFlushSize = 64 * 1024;

  void Flush() {
    std::string_view rest = buffer_;
    while (!rest.empty()) {
      ssize_t written = calls_.write(fd_, rest.data(), rest.size());
      if (written < 0 && errno == EINTR) continue;
      if (written <= 0) {
        if (written == 0) errno = ENOSPC;
        Fail("cannot be written");
      }
      rest.remove_prefix(static_cast<size_t>(written));
    }
    buffer_.clear();
  }

  // The new report takes the owner, group and permission bits of the one it
  // replaces, as far as the run may set them (the owner only as root, the
  // group where the user belongs to it), so that whoever read the old one
  // can read the new one. A first report gets 0666 less the umask, also
  // when a stale lock file of other permissions was taken over.
  void KeepOwnerAndMode() {
    struct stat old {};
    if (::stat(target_.c_str(), &old) != 0 || !S_ISREG(old.st_mode)) {
      ::fchmod(fd_, newFileMode_);
      return;
    }
    if (::fchown(fd_, old.st_uid, old.st_gid) != 0 &&
        ::fchown(fd_, static_cast<uid_t>(-1), old.st_gid) != 0) {
      // Neither is permitted: the report stays the user's own.
    }
    // After the owner, since a change of owner clears the set-user-ID bits.
    ::fchmod(fd_, old.st_mode & 07777);
  }

  [[noreturn]] void Fail(const std::string& what) {
    throw ErrorStop("The report " + reportName_ + " " + what + " (" + SystemError() +
                    "); an earlier report is left as it was.");
  }

  ReportSystemCalls calls_;
  std::string reportName_;
  std::string target_;
  int fd_;
  mode_t newFileMode_;
  std::string buffer_;
  bool committed_ = false;
};

// The file a report path finally names: symbolic links are followed, each
// relative link read against the folder of the link itself.
std::string ResolveLinks(std::string path, const std::string& shownName) {
  for (int depth = 0; depth < 40; ++depth) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
    std::vector<char> target(PATH_MAX + 1);
    ssize_t length = ::readlink(path.c_str(), target.data(), PATH_MAX);
    if (length < 0) {
      throw ErrorStop("The report " + shownName + " cannot be replaced (" + SystemError() + ").");
    }
    std::string link(target.data(), static_cast<size_t>(length));
    if (!link.empty() && link[0] == '/') {
      path = link;
    } else {
      size_t slash = path.rfind('/');
      path = (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + link;
    }
  }
  throw ErrorStop("The report " + shownName + " cannot be replaced (too many symbolic links).");
}

// The folder that holds `path`: what stands before its last "/".
std::string FolderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// A path as the user knows it: one in the current directory without the
// "./" the directory puts before it.
std::string Shown(const std::string& path) {
  return path.size() > 2 && path.compare(0, 2, "./") == 0 ? path.substr(2) : path;
}

// The permission bits of a newly created file: 0666 less the umask.
mode_t NewFileMode() {
  mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

ReportSystemCalls RealReportSystemCalls() {
  return ReportSystemCalls{&::write, &::fsync, &::rename};
}

DiskDirectory::DiskDirectory(std::string root)
    : DiskDirectory(std::move(root), RealReportSystemCalls()) {}

DiskDirectory::DiskDirectory(std::string root, const ReportSystemCalls& calls)
    : root_(std::move(root)), calls_(std::make_unique<ReportSystemCalls>(calls)) {}

DiskDirectory::~DiskDirectory() = default;

std::string DiskDirectory::PathOf(const std::string& name) const { return root_ + "/" + name; }

std::unique_ptr<InputFile> DiskDirectory::OpenForReading(const std::string& upperName) {
  // Opening without blocking keeps a named pipe from stalling the run; it is
  // then refused as not a regular file.
  const auto open = [&](const std::string& name) {
    return ::open(PathOf(name).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  };
  std::string name = upperName;
  int fd = open(name);
  if (fd < 0) {
    if (errno != ENOENT && errno != ENOTDIR) return nullptr;
    // No entry of the exact name: the first one that matches in any case.
    DIR* dir = ::opendir(root_.c_str());
    if (dir == nullptr) return nullptr;
    std::vector<std::string> matches;
    while (dirent* entry = ::readdir(dir)) {
      std::string entryName = entry->d_name;
      if (SameIgnoringCase(entryName, upperName)) matches.push_back(entryName);
    }
    ::closedir(dir);
    if (matches.empty()) return nullptr;
    name = *std::min_element(matches.begin(), matches.end());
    fd = open(name);
    if (fd < 0) return nullptr;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return nullptr;
  }
  int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  return std::make_unique<DiskInputFile>(fd, name);
}

std::unique_ptr<ReportOutput> DiskDirectory::CreateReport(const std::string& name) {
  std::string target = ResolveLinks(PathOf(name), name);
  struct stat info {};
  if (::stat(target.c_str(), &info) == 0) {
    if (!S_ISREG(info.st_mode)) {
      throw ErrorStop("The report " + name +
                      " is not a regular file, so it cannot be replaced; nothing is written.");
    }
    if (::access(target.c_str(), W_OK) != 0) {
      throw ErrorStop("The report " + name + " is not writable (" + SystemError() +
                      "); nothing is written.");
    }
  } else if (errno != ENOENT) {
    throw ErrorStop("The report " + name + " cannot be replaced (" + SystemError() + ").");
  }
  // The report is replaced by a rename in its directory, so that directory
  // must take a new entry; the report's own permissions do not matter there.
  const std::string folder = FolderOf(target);
  if (::access(folder.c_str(), W_OK | X_OK) != 0) {
    throw ErrorStop("The directory " + Shown(folder) + " cannot be written (" + SystemError() +
                    "), so the report " + name + " cannot be replaced; nothing is written.");
  }
  const std::string temporary = target + ".lock";
  int fd = -1;
  switch (TakeGuardedFile(temporary.c_str(), &fd)) {
    case GuardedFileResult::Taken:
      break;
    case GuardedFileResult::HeldElsewhere:
      throw ErrorStop("The report " + name + " cannot be replaced now: " + Shown(temporary) +
                      " is held by another run of OF-STATS; nothing is written.");
    case GuardedFileResult::NotAFileOfItsOwn:
      throw ErrorStop("The lock file " + Shown(temporary) +
                      " is not a regular file of its own (it has other links, or it keeps being "
                      "replaced), so the report " +
                      name + " cannot be replaced; nothing is written.");
    case GuardedFileResult::Failed:
      throw ErrorStop("The lock file " + Shown(temporary) + " cannot be made (" + SystemError() +
                      "), so the report " + name + " cannot be replaced; nothing is written.");
  }
  return std::make_unique<DiskReportOutput>(*calls_, name, target, fd, NewFileMode());
}

}  // namespace ofstats
