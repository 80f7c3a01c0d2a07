#include "platform/disk_directory.h"

#include <utility>

namespace ofstats {

DiskDirectory::DiskDirectory(std::string root)
    : OwnedFiles{MakeDiskFiles()}, SystemDirectory(*Files, std::move(root)) {}

DiskDirectory::DiskDirectory(std::string root, const ReportSystemCalls& calls)
    : OwnedFiles{MakeDiskFiles(calls)}, SystemDirectory(*Files, std::move(root)) {}

}  // namespace ofstats
