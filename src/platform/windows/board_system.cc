// rand_s is declared only when this is set before the C library's headers.
#define _CRT_RAND_S
#include "platform/board_system.h"

#include <stdlib.h>
#include <windows.h>

#include <string_view>
#include <vector>

#include "platform/windows/system_text.h"

namespace ofstats {

namespace {

std::string SystemMessage(DWORD code) { return "system error " + std::to_string(code); }

}  // namespace

bool SystemRandomBytes(std::array<uint8_t, 16>& bytes, std::string& why) {
  for (size_t at = 0; at < bytes.size(); at += 4) {
    unsigned int value = 0;
    if (rand_s(&value) != 0) {
      why = "the system's random source failed";
      return false;
    }
    for (size_t byte = 0; byte < 4; ++byte)
      bytes[at + byte] = static_cast<uint8_t>(value >> (8 * byte));
  }
  return true;
}

std::string CurrentDirectoryPath(std::string& why) {
  const HANDLE folder = CreateFileW(L".", FILE_READ_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (folder == INVALID_HANDLE_VALUE) {
    why = SystemMessage(GetLastError());
    return {};
  }
  std::vector<wchar_t> path(MAX_PATH);
  DWORD length = 0;
  for (;;) {
    length = GetFinalPathNameByHandleW(folder, path.data(), static_cast<DWORD>(path.size()),
                                       FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (length < path.size()) break;
    path.resize(length + 1);
  }
  const DWORD error = GetLastError();
  CloseHandle(folder);
  if (length == 0) {
    why = SystemMessage(error);
    return {};
  }
  std::wstring_view full(path.data(), length);
  // The final path comes with the long-path prefix: "\\?\C:\..." or
  // "\\?\UNC\server\share\...".
  if (full.substr(0, 8) == L"\\\\?\\UNC\\") return "\\\\" + Utf8FromWide(full.substr(8));
  if (full.substr(0, 4) == L"\\\\?\\") full.remove_prefix(4);
  return Utf8FromWide(full);
}

}  // namespace ofstats
