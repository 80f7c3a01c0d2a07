#include "platform/disk_directory.h"

#include <windows.h>

#include <optional>
#include <vector>

#include "common/error_stop.h"
#include "common/report_replacement.h"
#include "common/same_ignoring_case.h"
#include "platform/windows/report_system_calls.h"
#include "platform/windows/system_text.h"

namespace ofstats {

namespace {

class DiskInputFile : public InputFile {
 public:
  DiskInputFile(HANDLE handle, std::string name) : handle_(handle), name_(std::move(name)) {}
  ~DiskInputFile() override { ::CloseHandle(handle_); }
  DiskInputFile(const DiskInputFile&) = delete;
  DiskInputFile& operator=(const DiskInputFile&) = delete;

  size_t Read(char* buffer, size_t size) override {
    const DWORD wanted = size > 0x40000000 ? 0x40000000 : static_cast<DWORD>(size);
    DWORD got = 0;
    if (!::ReadFile(handle_, buffer, wanted, &got, nullptr)) {
      const DWORD error = ::GetLastError();
      if (error == ERROR_HANDLE_EOF) return 0;
      throw ErrorStop("the file cannot be read (" + SystemErrorText(error) + ").");
    }
    return got;
  }
  const std::string& Name() const override { return name_; }

 private:
  HANDLE handle_;
  std::string name_;
};

}  // namespace

ReportSystemCalls RealReportSystemCalls() {
  return ReportSystemCalls{&::WriteFile, &::FlushFileBuffers, &::MoveFileExW};
}

DiskDirectory::DiskDirectory(std::string root)
    : DiskDirectory(std::move(root), RealReportSystemCalls()) {}

DiskDirectory::DiskDirectory(std::string root, const ReportSystemCalls& calls)
    : root_(std::move(root)), files_(MakeDiskFiles(calls)) {}

DiskDirectory::~DiskDirectory() = default;

std::string DiskDirectory::PathOf(const std::string& name) const {
  if (!root_.empty() && (root_.back() == '\\' || root_.back() == '/')) return root_ + name;
  return root_ + "\\" + name;
}

std::unique_ptr<InputFile> DiskDirectory::OpenForReading(const std::string& upperName) {
  // The folder is usually case-insensitive, so the name is looked up in its
  // listing: that gives the entry's name as it stands on disk, and the same
  // choice as on a case-sensitive folder (the exact name, otherwise the
  // first match in byte order).
  std::string name = upperName;
  WIN32_FIND_DATAW entry{};
  const HANDLE find = ::FindFirstFileExW(WideFromUtf8(PathOf("*")).c_str(), FindExInfoBasic, &entry,
                                         FindExSearchNameMatch, nullptr, 0);
  if (find != INVALID_HANDLE_VALUE) {
    std::vector<std::string> names;
    std::vector<bool> folders;
    do {
      names.push_back(Utf8FromWide(entry.cFileName));
      folders.push_back((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0);
    } while (::FindNextFileW(find, &entry));
    ::FindClose(find);
    const std::optional<size_t> chosen = ChooseEntry(names, upperName);
    if (!chosen || folders[*chosen]) return nullptr;
    name = names[*chosen];
  } else if (::GetLastError() != ERROR_ACCESS_DENIED) {
    // No such folder. A folder that may be passed but not listed is still
    // asked for the exact name below.
    return nullptr;
  }
  // Shared in every way, so that the game may go on writing its files; a
  // file the game holds without sharing cannot be opened and counts as
  // missing.
  const HANDLE handle =
      ::CreateFileW(WideFromUtf8(PathOf(name)).c_str(), GENERIC_READ,
                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return nullptr;
  BY_HANDLE_FILE_INFORMATION info{};
  if (::GetFileType(handle) != FILE_TYPE_DISK || !::GetFileInformationByHandle(handle, &info) ||
      (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    ::CloseHandle(handle);
    return nullptr;
  }
  return std::make_unique<DiskInputFile>(handle, name);
}

std::unique_ptr<ReportOutput> DiskDirectory::CreateReport(const std::string& name) {
  return StartReportReplacement(*files_, name, PathOf(name));
}

}  // namespace ofstats
