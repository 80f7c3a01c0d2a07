#include "platform/disk_files.h"

#include <windows.h>

#include <vector>

#include "common/error_stop.h"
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
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
      return FailureKind::Missing;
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

// File times count 100 ns from 1601; 11644473600 s lie between 1601 and 1970.
int64_t NanosecondsSince1970(FILETIME time) {
  const uint64_t ticks = (static_cast<uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
  return (static_cast<int64_t>(ticks) - 116444736000000000) * 100;
}

uint64_t SizeOf(const BY_HANDLE_FILE_INFORMATION& info) {
  return (static_cast<uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
}

// A file opened for reading, with what the open's query told of it: its
// first Stamp, and its size, so that a read that gets less than it asked for
// once the whole file has been read tells the end without another read.
class DiskInputFile : public InputFile {
 public:
  DiskInputFile(HANDLE handle, std::string name) : handle_(handle), name_(std::move(name)) {}
  ~DiskInputFile() override { ::CloseHandle(handle_); }
  DiskInputFile(const DiskInputFile&) = delete;
  DiskInputFile& operator=(const DiskInputFile&) = delete;

  void SetOpened(FileStamp opened) {
    opened_ = opened;
    stamped_ = false;
  }

  size_t Read(char* buffer, size_t size) override {
    if (atEnd_) return 0;
    const size_t got = ReadAt(buffer, size, offset_);
    offset_ += got;
    atEnd_ = got < size && offset_ >= opened_.Size;
    return got;
  }
  // A read at an offset moves the handle's own position, so Read too reads
  // at the offset it keeps.
  size_t ReadAt(char* buffer, size_t size, uint64_t offset) override {
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(offset);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    const DWORD wanted = size > 0x40000000 ? 0x40000000 : static_cast<DWORD>(size);
    DWORD got = 0;
    if (!::ReadFile(handle_, buffer, wanted, &got, &at)) {
      const DWORD error = ::GetLastError();
      if (error == ERROR_HANDLE_EOF) return 0;
      throw ErrorStop("the file cannot be read (" + SystemErrorText(error) + ").");
    }
    return got;
  }
  const std::string& Name() const override { return name_; }
  // The first is what the open found; a change after it shows in the next.
  // A file that cannot be asked tells a time of 0, which waits for nothing.
  FileStamp Stamp() override {
    if (!stamped_) {
      stamped_ = true;
      return opened_;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(handle_, &info)) return {};
    return {SizeOf(info), NanosecondsSince1970(info.ftLastWriteTime)};
  }

 private:
  HANDLE handle_;
  std::string name_;
  FileStamp opened_;
  bool stamped_ = true;  // until SetOpened
  uint64_t offset_ = 0;  // where Read goes on
  bool atEnd_ = false;
};

class WindowsLockedFile : public LockedFile {
 public:
  WindowsLockedFile(const ReportSystemCalls& calls, std::wstring path, HANDLE handle)
      : calls_(calls), path_(std::move(path)), handle_(handle) {}
  ~WindowsLockedFile() override {
    if (!inPlace_) RemoveGuardedFile(handle_);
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
    inPlace_ = PutGuardedFileInPlace(handle_, [&] {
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

class WindowsHeldEndings : public HeldEndings {
  HeldControlEvents held_;
};

class WindowsFiles : public SystemFiles {
 public:
  explicit WindowsFiles(const ReportSystemCalls& calls) : calls_(calls) {}

  // The folder is usually case-insensitive.
  bool FindsNamesInAnyCase() const override { return true; }
  // A file held open without FILE_SHARE_DELETE can be neither renamed nor
  // removed, under any of its names.
  bool HeldFileKeepsItsNames() const override { return true; }

  std::string PathIn(const std::string& folder, const std::string& name) const override {
    if (!folder.empty() && (folder.back() == '\\' || folder.back() == '/')) return folder + name;
    return folder + "\\" + name;
  }

  Result<std::vector<DirectoryEntry>> List(const std::string& folder) override {
    WIN32_FIND_DATAW found{};
    const HANDLE find =
        ::FindFirstFileExW(WideFromUtf8(PathIn(folder, "*")).c_str(), FindExInfoBasic, &found,
                           FindExSearchNameMatch, nullptr, 0);
    if (find == INVALID_HANDLE_VALUE) return LastFailure();
    std::vector<DirectoryEntry> entries;
    do {
      entries.push_back({Utf8FromWide(found.cFileName),
                         (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0});
    } while (::FindNextFileW(find, &found));
    // FindNextFileW ends the listing and fails alike; only the error tells
    // them apart.
    const DWORD error = ::GetLastError();
    ::FindClose(find);
    if (error != ERROR_NO_MORE_FILES) {
      return Failure{FailureKind::ListingBrokenOff, SystemErrorText(error)};
    }
    return entries;
  }

  // Shared in every way, so that the game may go on writing its files; a
  // file the game holds without sharing cannot be opened.
  Result<OpenedFile> OpenForReading(const std::string& path, const std::string& name) override {
    const HANDLE handle =
        ::CreateFileW(WideFromUtf8(path).c_str(), GENERIC_READ,
                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return LastFailure();
    auto file = std::make_unique<DiskInputFile>(handle, name);
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(handle, &info)) return LastFailure();
    file->SetOpened({SizeOf(info), NanosecondsSince1970(info.ftLastWriteTime)});
    OpenedFile opened{std::move(file), {}};
    FileStatus& status = opened.Status;
    status.Kind = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? FileKind::Directory
                  : ::GetFileType(handle) != FILE_TYPE_DISK               ? FileKind::Other
                                                                          : FileKind::Regular;
    status.Size = SizeOf(info);
    status.ModifiedNanoseconds = NanosecondsSince1970(info.ftLastWriteTime);
    status.Ownership.Bits = info.dwFileAttributes;
    return opened;
  }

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
    status.ModifiedNanoseconds = NanosecondsSince1970(data.ftLastWriteTime);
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
    // Opened as its replacement will need it: for deletion, sharing
    // everything. A program that holds it without sharing its deletion, or
    // a report the user may not remove, shows here. Not for writing: the
    // run that put the report in place a moment ago may hold it still,
    // shared for deletion only, until it closes it.
    const HANDLE probe =
        ::CreateFileW(wide.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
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

  Result<std::string> FullPath(const std::string& folder) override {
    const std::wstring wide = WideFromUtf8(folder);
    std::wstring full(MAX_PATH, L'\0');
    DWORD length =
        ::GetFullPathNameW(wide.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (length >= full.size()) {
      full.resize(length + 1);
      length =
          ::GetFullPathNameW(wide.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    }
    if (length == 0 || length >= full.size()) return LastFailure();
    full.resize(length);
    return Utf8FromWide(full);
  }

  // Only what the attributes tell: a device or a pipe has a name of its
  // own outside the folder and cannot stand in it.
  Result<EntryKind> EntryKindAt(const std::string& path) override {
    const DWORD attributes = ::GetFileAttributesW(WideFromUtf8(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
      const DWORD error = ::GetLastError();
      if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return EntryKind::Missing;
      return Failed(error);
    }
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) return EntryKind::SymbolicLink;
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return EntryKind::Directory;
    return EntryKind::Regular;
  }

  // A symbolic link of the lock's name is not followed: opening it would
  // empty the file it leads to.
  Result<LockAttempt> CreateAndLock(const std::string& path) override {
    std::wstring wide = WideFromUtf8(path);
    const DWORD attributes = ::GetFileAttributesW(wide.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
      return LockAttempt{LockOutcome::NotAFileOfItsOwn, nullptr};
    }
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

  std::unique_ptr<HeldEndings> HoldEndings() override {
    return std::make_unique<WindowsHeldEndings>();
  }

  // A second name where the file system makes one (NTFS); otherwise the
  // file is moved aside.
  Result<KeptAs> KeepBeside(const std::string& path, const std::string& beside) override {
    const std::wstring from = WideFromUtf8(path);
    const std::wstring to = WideFromUtf8(beside);
    if (::CreateHardLinkW(to.c_str(), from.c_str(), nullptr)) return KeptAs::SecondName;
    if (!calls_.replace(from.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH)) return LastFailure();
    return KeptAs::MovedAside;
  }

  Result<Done> Rename(const std::string& from, const std::string& to) override {
    if (!calls_.replace(WideFromUtf8(from).c_str(), WideFromUtf8(to).c_str(),
                        MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      return LastFailure();
    }
    return Done{};
  }

  Result<Done> Remove(const std::string& path) override {
    if (::DeleteFileW(WideFromUtf8(path).c_str())) return Done{};
    const DWORD error = ::GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return Done{};
    return Failed(error);
  }

  Result<FileIdentity> IdentityOf(const std::string& path) override {
    Result<BY_HANDLE_FILE_INFORMATION> info = InformationOf(path, 0);
    if (!info.Ok()) return info.Error();
    return IdentityIn(info.Value());
  }

  // The entry itself is opened, a reparse point not followed.
  Result<EntryIdentity> EntryIdentityOf(const std::string& path) override {
    Result<BY_HANDLE_FILE_INFORMATION> info = InformationOf(path, FILE_FLAG_OPEN_REPARSE_POINT);
    if (!info.Ok()) return info.Error();
    if ((info.Value().dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
      return EntryIdentity{true, {}};
    }
    return EntryIdentity{false, IdentityIn(info.Value())};
  }

 private:
  // What the system tells of the file at `path`, opened with `flags` beside
  // backup semantics (a folder opens only with them) for no access at all,
  // which no other program's sharing refuses.
  static Result<BY_HANDLE_FILE_INFORMATION> InformationOf(const std::string& path, DWORD flags) {
    const HANDLE handle = ::CreateFileW(
        WideFromUtf8(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | flags, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return LastFailure();
    BY_HANDLE_FILE_INFORMATION info{};
    const BOOL told = ::GetFileInformationByHandle(handle, &info);
    const DWORD error = ::GetLastError();
    ::CloseHandle(handle);
    if (!told) return Failed(error);
    return info;
  }

  static FileIdentity IdentityIn(const BY_HANDLE_FILE_INFORMATION& info) {
    return FileIdentity{info.dwVolumeSerialNumber,
                        (static_cast<uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
  }

  ReportSystemCalls calls_;
};

}  // namespace

ReportSystemCalls RealReportSystemCalls() {
  return ReportSystemCalls{&::WriteFile, &::FlushFileBuffers, &::MoveFileExW};
}

std::unique_ptr<SystemFiles> MakeDiskFiles() { return MakeDiskFiles(RealReportSystemCalls()); }

std::unique_ptr<SystemFiles> MakeDiskFiles(const ReportSystemCalls& calls) {
  return std::make_unique<WindowsFiles>(calls);
}

}  // namespace ofstats
