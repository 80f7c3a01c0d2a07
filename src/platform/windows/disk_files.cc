#include "platform/disk_files.h"

#include <windows.h>

#include "platform/windows/guarded_file.h"
#include "platform/windows/report_system_calls.h"
#include "platform/windows/system_text.h"

namespace ofstats {

namespace {

// The attributes a user may have given the report, which its replacement
// keeps.
constexpr DWORD kKept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                        FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

FailureKind KindOf(DWORD error) {
  switch (error) {
    case ERROR_ACCESS_DENIED:
      return FailureKind::PermissionOrHeldOpen;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return FailureKind::SharingViolation;
    case ERROR_TOO_MANY_OPEN_FILES:
      return FailureKind::TooManyOpenFiles;
    case ERROR_IO_DEVICE:
    case ERROR_CRC:
      return FailureKind::InputOutput;
    default:
      return FailureKind::Other;
  }
}

Failure Failed(DWORD error) { return Failure{KindOf(error), SystemErrorText(error)}; }
Failure LastFailure() { return Failed(::GetLastError()); }

class WindowsLockedFile : public LockedFile {
 public:
  WindowsLockedFile(const ReportSystemCalls& calls, std::wstring path, HANDLE handle)
      : calls_(calls), path_(std::move(path)), handle_(handle) {}
  ~WindowsLockedFile() override {
    if (!inPlace_) RemoveGuardedFile();
  }
  WindowsLockedFile(const WindowsLockedFile&) = delete;
  WindowsLockedFile& operator=(const WindowsLockedFile&) = delete;

  // Created empty: opening it is taking it.
  Result<Done> Empty() override { return Done{}; }

  Result<size_t> Write(std::string_view bytes) override {
    const DWORD part = bytes.size() > 0x40000000 ? 0x40000000 : static_cast<DWORD>(bytes.size());
    DWORD written = 0;
    if (!calls_.write(handle_, bytes.data(), part, &written, nullptr)) return LastFailure();
    if (written == 0) return Failed(ERROR_DISK_FULL);
    return static_cast<size_t>(written);
  }

  Result<Done> Sync() override {
    if (!calls_.flush(handle_)) return LastFailure();
    return Done{};
  }

  void TakeOwnership(const FileOwnership* old) override {
    // A new file keeps the attributes it was created with.
    if (old == nullptr || (old->Bits & kKept) == 0) return;
    FILE_BASIC_INFO basic{};
    basic.FileAttributes = old->Bits & kKept;
    ::SetFileInformationByHandle(handle_, FileBasicInfo, &basic, sizeof basic);
  }

  Result<Done> PutInPlace(const std::string& target) override {
    const std::wstring wideTarget = WideFromUtf8(target);
    DWORD error = ERROR_SUCCESS;
    inPlace_ = PutGuardedFileInPlace([&] {
      if (calls_.replace(path_.c_str(), wideTarget.c_str(),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        return true;
      }
      error = ::GetLastError();
      return false;
    });
    if (!inPlace_) return Failed(error);
    return Done{};
  }

 private:
  ReportSystemCalls calls_;
  std::wstring path_;
  HANDLE handle_;
  bool inPlace_ = false;
};

class WindowsFiles : public SystemFiles {
 public:
  explicit WindowsFiles(const ReportSystemCalls& calls) : calls_(calls) {}

  // A symbolic link or junction leads to the path the system gives its
  // final file.
  Result<std::string> ResolveLinks(const std::string& path) override {
    const std::wstring wide = WideFromUtf8(path);
    const DWORD attributes = ::GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
      return path;
    }
    const HANDLE handle =
        ::CreateFileW(wide.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return LastFailure();
    std::wstring resolved(MAX_PATH, L'\0');
    DWORD length = ::GetFinalPathNameByHandleW(handle, resolved.data(),
                                               static_cast<DWORD>(resolved.size()), 0);
    if (length >= resolved.size()) {
      resolved.resize(length + 1);
      length = ::GetFinalPathNameByHandleW(handle, resolved.data(),
                                           static_cast<DWORD>(resolved.size()), 0);
    }
    const DWORD error = ::GetLastError();
    ::CloseHandle(handle);
    if (length == 0 || length >= resolved.size()) return Failed(error);
    resolved.resize(length);
    return Utf8FromWide(resolved);
  }

  Result<FileStatus> Stat(const std::string& path) override {
    const std::wstring wide = WideFromUtf8(path);
    WIN32_FILE_ATTRIBUTE_DATA data{};
    FileStatus status;
    if (!::GetFileAttributesExW(wide.c_str(), GetFileExInfoStandard, &data)) {
      const DWORD error = ::GetLastError();
      if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND) return Failed(error);
      return status;
    }
    status.Kind = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? FileKind::Directory
                                                                          : FileKind::Regular;
    status.Size = (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    // File times count 100 ns from 1601; 11644473600 s lie between 1601 and 1970.
    const uint64_t ticks = (static_cast<uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32) |
                           data.ftLastWriteTime.dwLowDateTime;
    status.ModifiedNanoseconds = (static_cast<int64_t>(ticks) - 116444736000000000) * 100;
    status.Ownership.Bits = data.dwFileAttributes;
    if (status.Kind == FileKind::Regular) {
      // A device under a file's name is no file on the disk.
      const HANDLE handle =
          ::CreateFileW(wide.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
      if (handle != INVALID_HANDLE_VALUE) {
        if (::GetFileType(handle) != FILE_TYPE_DISK) status.Kind = FileKind::Other;
        ::CloseHandle(handle);
      }
    }
    return status;
  }

  Result<Done> CheckWritable(const std::string& path) override {
    const std::wstring wide = WideFromUtf8(path);
    const DWORD attributes = ::GetFileAttributesW(wide.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0) {
      return Failure{FailureKind::Other, "it is read-only"};
    }
    // Opened as its replacement will need it: for writing and deletion,
    // sharing everything. A program that holds it without sharing, or a
    // report the user may not change, shows here.
    const HANDLE probe = ::CreateFileW(wide.c_str(), GENERIC_WRITE | DELETE,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                       nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (probe == INVALID_HANDLE_VALUE) return LastFailure();
    ::CloseHandle(probe);
    return Done{};
  }

  // Windows tells only when the entry is made (CreateAndLock).
  Result<Done> CheckFolderWritable(const std::string&) override { return Done{}; }

  std::string FolderOf(const std::string& path) const override {
    const size_t slash = path.find_last_of("/\\");
    if (slash == std::string::npos) return ".";
    return path.substr(0, slash);
  }

  Result<LockAttempt> CreateAndLock(const std::string& path) override {
    std::wstring wide = WideFromUtf8(path);
    const HANDLE handle = CreateGuardedFile(wide);
    if (handle == INVALID_HANDLE_VALUE) {
      const DWORD error = ::GetLastError();
      if (error == ERROR_SHARING_VIOLATION || error == ERROR_BUSY) {
        return Failure{FailureKind::HeldElsewhere, SystemErrorText(error)};
      }
      return Failed(error);
    }
    return LockAttempt{LockOutcome::Taken,
                       std::make_unique<WindowsLockedFile>(calls_, std::move(wide), handle)};
  }

 private:
  ReportSystemCalls calls_;
};

}  // namespace

std::unique_ptr<SystemFiles> MakeDiskFiles(const ReportSystemCalls& calls) {
  return std::make_unique<WindowsFiles>(calls);
}

}  // namespace ofstats
