// The game directory on disk.
#pragma once

#include <memory>
#include <string>

#include "common/directory.h"
#include "common/system_files.h"
#include "platform/disk_files.h"

namespace ofstats {

class DiskDirectory : public Directory {
 public:
  // `root` is the directory's path ("." for the current directory).
  explicit DiskDirectory(std::string root);
  DiskDirectory(std::string root, const ReportSystemCalls& calls);
  ~DiskDirectory() override;

  std::unique_ptr<InputFile> OpenForReading(const std::string& upperName) override;

  // Replaces the report as common/report_replacement.h says, through the
  // system's files. While the temporary file exists, an interrupt or
  // termination request (a console control event on Windows) removes it
  // before the program ends.
  std::unique_ptr<ReportOutput> CreateReport(const std::string& name) override;

 private:
  std::string PathOf(const std::string& name) const;
  std::string root_;
  std::unique_ptr<SystemFiles> files_;
};

}  // namespace ofstats
