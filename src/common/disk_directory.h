// The game directory on disk.
#pragma once

#include <sys/types.h>

#include <string>

#include "common/directory.h"

namespace ofstats {

// The system calls through which the report is replaced. A real run uses the
// system's own; fault-injection tests hand in ones that fail.
struct ReportSystemCalls {
  ssize_t (*write)(int fd, const void* buffer, size_t size);
  int (*fsync)(int fd);
  int (*rename)(const char* from, const char* to);
};

// The system's own calls.
ReportSystemCalls RealReportSystemCalls();

class DiskDirectory : public Directory {
 public:
  // `root` is the directory's path ("." for the current directory).
  explicit DiskDirectory(std::string root, ReportSystemCalls calls = RealReportSystemCalls());

  std::unique_ptr<InputFile> OpenForReading(const std::string& upperName) override;

  // Writes the new report into a temporary file beside the report (or beside
  // the file a symbolic link of the report's name points to), created
  // exclusively, and renames it over the report on Commit, after flushing it
  // to disk. While the temporary file exists, an interrupt or termination
  // request removes it before the program ends.
  std::unique_ptr<ReportOutput> CreateReport(const std::string& name) override;

 private:
  std::string PathOf(const std::string& name) const;
  std::string root_;
  ReportSystemCalls calls_;
};

}  // namespace ofstats
