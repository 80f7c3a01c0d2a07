// The game directory on disk.
#pragma once

#include <memory>
#include <string>

#include "common/directory.h"

namespace ofstats {

// The system calls through which the report is replaced; each platform
// defines them (platform/posix/report_system_calls.h). A real run uses the
// system's own; fault-injection tests hand in ones that fail.
struct ReportSystemCalls;

class DiskDirectory : public Directory {
 public:
  // `root` is the directory's path ("." for the current directory).
  explicit DiskDirectory(std::string root);
  DiskDirectory(std::string root, const ReportSystemCalls& calls);
  ~DiskDirectory() override;

  std::unique_ptr<InputFile> OpenForReading(const std::string& upperName) override;

  // Writes the new report into the temporary file NAME.lock beside the
  // report (or beside the file a symbolic link of the report's name points
  // to), which is also the run's lock: it is held locked by this process
  // until it is renamed over the report on Commit, after it has taken the
  // old report's owner, group and permission bits where permitted and has
  // been flushed to disk. A lock file that no running process holds is
  // taken over; one that another run holds is an error stop naming it, as
  // is a directory that cannot be written. While the temporary file exists,
  // an interrupt or termination request removes it before the program ends.
  std::unique_ptr<ReportOutput> CreateReport(const std::string& name) override;

 private:
  std::string PathOf(const std::string& name) const;
  std::string root_;
  std::unique_ptr<ReportSystemCalls> calls_;
};

}  // namespace ofstats
