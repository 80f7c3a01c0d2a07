// The game directory on disk.
#pragma once

#include <memory>
#include <string>

#include "files/system_directory.h"
#include "files/system_files.h"
#include "platform/disk_files.h"

namespace ofstats {

namespace disk_directory_detail {

// The system's files that a DiskDirectory owns: a base of it, so that they
// are made before, and outlive, the SystemDirectory that works on them.
struct OwnedFiles {
  std::unique_ptr<SystemFiles> Files;
};

}  // namespace disk_directory_detail

// The directory as files/system_directory.h finds its files and replaces
// its outputs, on the system's files, which it owns: every call is
// SystemDirectory's own. While an output's temporary file exists, an
// interrupt or termination request (a console control event on Windows)
// removes it before the program ends.
class DiskDirectory : private disk_directory_detail::OwnedFiles, public SystemDirectory {
 public:
  // `root` is the directory's path ("." for the current directory).
  explicit DiskDirectory(std::string root);
  // With the outputs written through `calls`, as fault-injection tests do.
  DiskDirectory(std::string root, const ReportSystemCalls& calls);
};

}  // namespace ofstats
