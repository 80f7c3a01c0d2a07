#include "platform/disk_directory.h"

#include <windows.h>

#include <string_view>

#include "common/error_stop.h"
#include "common/same_ignoring_case.h"
#include "platform/windows/guarded_file.h"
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

// The report being written into its temporary file, which the guard holds.
class DiskReportOutput : public ReportOutput {
 public:
  DiskReportOutput(ReportSystemCalls calls, std::string reportName, std::wstring target,
                   std::wstring temporary, HANDLE handle)
      : calls_(calls),
        reportName_(std::move(reportName)),
        target_(std::move(target)),
        temporary_(std::move(temporary)),
        handle_(handle) {}

  ~DiskReportOutput() override {
    if (!committed_) RemoveGuardedFile();
  }
  DiskReportOutput(const DiskReportOutput&) = delete;
  DiskReportOutput& operator=(const DiskReportOutput&) = delete;

  void Write(std::string_view bytes) override {
    // Room for a whole flush at once, so that the bytes are never moved.
    if (buffer_.capacity() < kFlushSize) buffer_.reserve(kFlushSize + 1024);
    buffer_.append(bytes);
    if (buffer_.size() >= kFlushSize) Flush();
  }

  void Commit() override {
    Flush();
    if (!calls_.flush(handle_)) Fail("cannot be flushed to disk", ::GetLastError());
    // The file is renamed while it is still held, so that no other run can
    // open it between its last byte and its new name.
    DWORD error = ERROR_SUCCESS;
    const bool inPlace = PutGuardedFileInPlace([&] {
      if (calls_.replace(temporary_.c_str(), target_.c_str(),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        return true;
      }
      error = ::GetLastError();
      return false;
    });
    if (!inPlace) Fail("cannot be put in place", error);
    committed_ = true;
  }

 private:
  static constexpr size_t kFlushSize = 64 * 1024;

  void Flush() {
    std::string_view rest = buffer_;
    while (!rest.empty()) {
      const DWORD part = rest.size() > 0x40000000 ? 0x40000000 : static_cast<DWORD>(rest.size());
      DWORD written = 0;
      if (!calls_.write(handle_, rest.data(), part, &written, nullptr)) {
        Fail("cannot be written", ::GetLastError());
      }
      if (written == 0) Fail("cannot be written", ERROR_DISK_FULL);
      rest.remove_prefix(written);
    }
    buffer_.clear();
  }

  [[noreturn]] void Fail(const std::string& what, DWORD error) {
    std::string why = SystemErrorText(error);
    // The report open in a program that does not share it (an editor, a
    // viewer) keeps it from being replaced.
    if (error == ERROR_ACCESS_DENIED) why += "; another program may hold it open";
    throw ErrorStop("The report " + reportName_ + " " + what + " (" + why +
                    "); an earlier report is left as it was.");
  }

  ReportSystemCalls calls_;
  std::string reportName_;
  std::wstring target_;
  std::wstring temporary_;
  HANDLE handle_;
  std::string buffer_;
  bool committed_ = false;
};

// The path of the file that a symbolic link or junction of the report's name
// finally leads to.
std::wstring ResolveLink(const std::wstring& path, const std::string& shownName) {
  const HANDLE handle =
      ::CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    throw ErrorStop("The report " + shownName + " cannot be replaced (" +
                    SystemErrorText(::GetLastError()) + ").");
  }
  std::wstring resolved(MAX_PATH, L'\0');
  DWORD length =
      ::GetFinalPathNameByHandleW(handle, resolved.data(), static_cast<DWORD>(resolved.size()), 0);
  if (length >= resolved.size()) {
    resolved.resize(length + 1);
    length = ::GetFinalPathNameByHandleW(handle, resolved.data(),
                                         static_cast<DWORD>(resolved.size()), 0);
  }
  const DWORD error = ::GetLastError();
  ::CloseHandle(handle);
  if (length == 0 || length >= resolved.size()) {
    throw ErrorStop("The report " + shownName + " cannot be replaced (" + SystemErrorText(error) +
                    ").");
  }
  resolved.resize(length);
  return resolved;
}

// The folder that holds `path`, as a message names it.
std::string FolderOf(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  if (slash == std::string::npos) return "the current folder";
  const std::string folder = path.substr(0, slash);
  return folder == "." ? "the current folder" : "the folder " + folder;
}

}  // namespace

ReportSystemCalls RealReportSystemCalls() {
  return ReportSystemCalls{&::WriteFile, &::FlushFileBuffers, &::MoveFileExW};
}

DiskDirectory::DiskDirectory(std::string root)
    : DiskDirectory(std::move(root), RealReportSystemCalls()) {}

DiskDirectory::DiskDirectory(std::string root, const ReportSystemCalls& calls)
    : root_(std::move(root)), calls_(std::make_unique<ReportSystemCalls>(calls)) {}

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
    bool found = false;
    bool isFolder = false;
    do {
      const std::string entryName = Utf8FromWide(entry.cFileName);
      if (!SameIgnoringCase(entryName, upperName)) continue;
      const bool exact = entryName == upperName;
      if (exact || !found || entryName < name) {
        name = entryName;
        isFolder = (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        found = true;
      }
      if (exact) break;
    } while (::FindNextFileW(find, &entry));
    ::FindClose(find);
    if (!found || isFolder) return nullptr;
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
  std::string target = PathOf(name);
  std::wstring wideTarget = WideFromUtf8(target);
  DWORD attributes = ::GetFileAttributesW(wideTarget.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
    // A link: the file it leads to is replaced, and the link stays.
    wideTarget = ResolveLink(wideTarget, name);
    target = Utf8FromWide(wideTarget);
    attributes = ::GetFileAttributesW(wideTarget.c_str());
  }
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD error = ::GetLastError();
    if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND) {
      throw ErrorStop("The report " + name + " cannot be replaced (" + SystemErrorText(error) +
                      ").");
    }
  } else {
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
      throw ErrorStop("The report " + name +
                      " is not a regular file, so it cannot be replaced; nothing is written.");
    }
    if ((attributes & FILE_ATTRIBUTE_READONLY) != 0) {
      throw ErrorStop("The report " + name +
                      " is not writable (it is read-only); nothing is written.");
    }
    // Opened as its replacement will need it: for writing and deletion,
    // sharing everything. A program that holds it without sharing, or a
    // report the user may not change, shows here, before anything is written.
    const HANDLE probe = ::CreateFileW(wideTarget.c_str(), GENERIC_WRITE | DELETE,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                       nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (probe == INVALID_HANDLE_VALUE) {
      const DWORD error = ::GetLastError();
      if (error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION) {
        throw ErrorStop("The report " + name + " is in use by another program (" +
                        SystemErrorText(error) + "); nothing is written.");
      }
      throw ErrorStop("The report " + name + " is not writable (" + SystemErrorText(error) +
                      "); nothing is written.");
    }
    const DWORD type = ::GetFileType(probe);
    ::CloseHandle(probe);
    if (type != FILE_TYPE_DISK) {
      throw ErrorStop("The report " + name +
                      " is not a regular file, so it cannot be replaced; nothing is written.");
    }
  }
  const std::string temporary = target + ".lock";
  const std::wstring wideTemporary = WideFromUtf8(temporary);
  const HANDLE handle = CreateGuardedFile(wideTemporary);
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD error = ::GetLastError();
    // Beside a linked report's file, the lock is named by its path.
    const std::string lock = target == PathOf(name) ? name + ".lock" : temporary;
    if (error == ERROR_SHARING_VIOLATION || error == ERROR_BUSY) {
      throw ErrorStop("The report " + name + " cannot be replaced: another run is writing it (" +
                      lock + " is held).");
    }
    if (::GetFileAttributesW(wideTemporary.c_str()) != INVALID_FILE_ATTRIBUTES) {
      throw ErrorStop("The report " + name + " cannot be replaced: its lock file " + lock +
                      " cannot be opened (" + SystemErrorText(error) + ").");
    }
    if (error == ERROR_ACCESS_DENIED) {
      throw ErrorStop("The report " + name + " cannot be created: " + FolderOf(target) +
                      " cannot be written (" + SystemErrorText(error) + ").");
    }
    throw ErrorStop("The report " + name + " cannot be created (" + SystemErrorText(error) + ").");
  }
  // A replaced report keeps the attributes a user may have given it.
  constexpr DWORD kKept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                          FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & kKept) != 0) {
    FILE_BASIC_INFO basic{};
    basic.FileAttributes = attributes & kKept;
    ::SetFileInformationByHandle(handle, FileBasicInfo, &basic, sizeof basic);
  }
  return std::make_unique<DiskReportOutput>(*calls_, name, wideTarget, wideTemporary, handle);
}

}  // namespace ofstats
