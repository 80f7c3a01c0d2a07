#include "platform/disk_directory.h"

#include <utility>

namespace ofstats {

DiskDirectory::DiskDirectory(std::string root)
    : files_(MakeDiskFiles()), directory_(*files_, std::move(root)) {}

DiskDirectory::DiskDirectory(std::string root, const ReportSystemCalls& calls)
    : files_(MakeDiskFiles(calls)), directory_(*files_, std::move(root)) {}

DiskDirectory::~DiskDirectory() = default;

std::unique_ptr<InputFile> DiskDirectory::OpenForReading(const std::string& upperName) {
  return directory_.OpenForReading(upperName);
}

std::unique_ptr<InputFile> DiskDirectory::OpenPathForReading(const std::string& path,
                                                             const std::string& what) {
  return directory_.OpenPathForReading(path, what);
}

std::unique_ptr<ReportOutput> DiskDirectory::CreateReport(const std::string& name) {
  return directory_.CreateReport(name);
}

std::unique_ptr<OutputSet> DiskDirectory::StartOutputs() { return directory_.StartOutputs(); }
std::string DiskDirectory::RefusedOutput(std::span<const RequestedOutput> outputs) {
  return directory_.RefusedOutput(outputs);
}

}  // namespace ofstats
