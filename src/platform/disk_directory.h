// The game directory on disk.
#pragma once

#include <memory>
#include <string>

#include "files/directory.h"
#include "files/system_directory.h"
#include "files/system_files.h"
#include "platform/disk_files.h"

namespace ofstats {

// The directory as files/system_directory.h finds its files and replaces
// its report, on the system's files. While the report's temporary file
// exists, an interrupt or termination request (a console control event on
// Windows) removes it before the program ends.
class DiskDirectory : public Directory {
 public:
  // `root` is the directory's path ("." for the current directory).
  explicit DiskDirectory(std::string root);
  // With the report written through `calls`, as fault-injection tests do.
  DiskDirectory(std::string root, const ReportSystemCalls& calls);
  ~DiskDirectory() override;

  std::unique_ptr<InputFile> OpenForReading(const std::string& upperName) override;
  std::unique_ptr<InputFile> OpenPathForReading(const std::string& path,
                                                const std::string& what) override;
  std::unique_ptr<ReportOutput> CreateReport(const std::string& name) override;
  std::unique_ptr<OutputSet> StartOutputs() override;
  std::string RefusedOutput(std::span<const RequestedOutput> outputs) override;

 private:
  std::unique_ptr<SystemFiles> files_;
  SystemDirectory directory_;
};

}  // namespace ofstats
