/*
 * Opens a directory's input files and starts the replacement of its report through POSIX calls.
 * OpenForReading tries the exact name, then a match in any case, and gives a DiskInputFile for a
 * regular file alone. A file that cannot be opened comes back as null, while a failed read throws
 * ErrorStop.
 */
#include "platform/disk_directory.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <vector>

#include "common/error_stop.h"
#include "common/report_replacement.h"
#include "common/same_ignoring_case.h"
#include "platform/disk_files.h"
#include "platform/posix/report_system_calls.h"

namespace ofstats {

namespace {

// Reads errno, so it must be called before another system call can change it.
std::string SystemError() { return std::strerror(errno); }

// Owns the descriptor from construction on and closes it, so whoever hands one over must not.
class DiskInputFile : public InputFile {
 public:
  DiskInputFile(int fd, std::string name) : fd_(fd), name_(std::move(name)) {}
  ~DiskInputFile() override { ::close(fd_); }
  size_t Read(char* buffer, size_t size) override {
    // A read interrupted by a signal before it got any bytes is tried again; 0 is returned as the
    // end of the file.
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

}  // namespace

ReportSystemCalls RealReportSystemCalls() {
  return ReportSystemCalls{&::write, &::fsync, &::rename};
}

DiskDirectory::DiskDirectory(std::string root)
    : DiskDirectory(std::move(root), RealReportSystemCalls()) {}

DiskDirectory::DiskDirectory(std::string root, const ReportSystemCalls& calls)
    : root_(std::move(root)), files_(MakeDiskFiles(calls)) {}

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
    // Other errors, such as a denied permission, do not mean that the name is missing, so no other
    // spelling is looked for.
    if (errno != ENOENT && errno != ENOTDIR) return nullptr;
    // No entry of the exact name: the first one that matches in any case.
    DIR* dir = ::opendir(root_.c_str());
    if (dir == nullptr) return nullptr;
    std::vector<std::string> names;
    while (dirent* entry = ::readdir(dir)) names.emplace_back(entry->d_name);
    ::closedir(dir);
    const std::optional<size_t> chosen = ChooseEntry(names, upperName);
    if (!chosen) return nullptr;
    // From here on the name is the entry's own spelling, which the file's Name() then gives
    // instead of `upperName`.
    name = names[*chosen];
    fd = open(name);
    if (fd < 0) return nullptr;
  }
  struct stat info {};
  // Asking the descriptor and not the path checks the very file that will be read, even if the
  // name is given to another meanwhile.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return nullptr;
  }
  int flags = ::fcntl(fd, F_GETFL);
  // Reads should wait for their data again; the other status flags are kept.
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  return std::make_unique<DiskInputFile>(fd, name);
}

std::unique_ptr<ReportOutput> DiskDirectory::CreateReport(const std::string& name) {
  return StartReportReplacement(*files_, name, PathOf(name));
}

}  // namespace ofstats
