// For the Windows tests only: a file that another program holds open, with
// the sharing it allows, and the wide path Windows calls take.
#pragma once

#include <windows.h>

#include <filesystem>
#include <string>

namespace ofstats::testing {

// The UTF-16 path of a path as the tests write it.
inline std::wstring Wide(const std::string& path) { return std::filesystem::path(path).wstring(); }

// A handle held on `path` for as long as the object lives.
class HeldFile {
 public:
  HeldFile(const std::string& path, DWORD access, DWORD sharing, DWORD disposition = OPEN_EXISTING)
      : HeldFile(std::filesystem::path(path), access, sharing, disposition) {}
  HeldFile(const std::filesystem::path& path, DWORD access, DWORD sharing,
           DWORD disposition = OPEN_EXISTING)
      : handle_(::CreateFileW(path.wstring().c_str(), access, sharing, nullptr, disposition,
                              FILE_ATTRIBUTE_NORMAL, nullptr)) {}
  ~HeldFile() {
    if (IsOpen()) ::CloseHandle(handle_);
  }
  HeldFile(const HeldFile&) = delete;
  HeldFile& operator=(const HeldFile&) = delete;
  bool IsOpen() const { return handle_ != INVALID_HANDLE_VALUE; }

 private:
  HANDLE handle_;
};

}  // namespace ofstats::testing
