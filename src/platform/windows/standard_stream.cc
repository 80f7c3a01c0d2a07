#include "platform/standard_stream.h"

#include <windows.h>

#include <string>

#include "common/error_stop.h"
#include "platform/windows/system_text.h"

namespace ofstats {

namespace {

constexpr std::string_view kClearScreen = "\x1b[H\x1b[2J";

HANDLE HandleOf(StandardStream::Which which) {
  return ::GetStdHandle(which == StandardStream::Which::Output ? STD_OUTPUT_HANDLE
                                                               : STD_ERROR_HANDLE);
}

// A real console window, not a file or a pipe that the output is sent to.
bool IsConsole(HANDLE handle) {
  DWORD mode = 0;
  return handle != nullptr && handle != INVALID_HANDLE_VALUE && ::GetConsoleMode(handle, &mode);
}

[[noreturn]] void Fail(DWORD error) {
  throw ErrorStop("the console cannot be written (" + SystemErrorText(error) + ").");
}

// Clears the console's whole buffer and puts the cursor in its top left
// corner, as "cls" does. The console API works on every console, whether or
// not it understands escape sequences.
void ClearConsole(HANDLE handle) {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!::GetConsoleScreenBufferInfo(handle, &info)) Fail(::GetLastError());
  const DWORD cells = static_cast<DWORD>(info.dwSize.X) * static_cast<DWORD>(info.dwSize.Y);
  const COORD origin{0, 0};
  DWORD done = 0;
  if (!::FillConsoleOutputCharacterW(handle, L' ', cells, origin, &done) ||
      !::FillConsoleOutputAttribute(handle, info.wAttributes, cells, origin, &done) ||
      !::SetConsoleCursorPosition(handle, origin)) {
    Fail(::GetLastError());
  }
}

// A console takes UTF-16, so every character shows whatever the console's
// code page is.
void WriteToConsole(HANDLE handle, std::string_view utf8) {
  const std::wstring wide = WideFromUtf8(utf8);
  std::wstring_view rest = wide;
  while (!rest.empty()) {
    // Parts of moderate size: old consoles refuse very large writes.
    DWORD part = rest.size() > 8192 ? 8192 : static_cast<DWORD>(rest.size());
    if (part < rest.size() && rest[part - 1] >= 0xD800 && rest[part - 1] <= 0xDBFF) --part;
    DWORD written = 0;
    if (!::WriteConsoleW(handle, rest.data(), part, &written, nullptr)) Fail(::GetLastError());
    if (written == 0) Fail(ERROR_WRITE_FAULT);
    rest.remove_prefix(written);
  }
}

// A file or a pipe gets the UTF-8 bytes as they are.
void WriteToFile(HANDLE handle, std::string_view bytes) {
  while (!bytes.empty()) {
    const DWORD part = bytes.size() > 0x10000000 ? 0x10000000 : static_cast<DWORD>(bytes.size());
    DWORD written = 0;
    if (!::WriteFile(handle, bytes.data(), part, &written, nullptr)) Fail(::GetLastError());
    if (written == 0) Fail(ERROR_WRITE_FAULT);
    bytes.remove_prefix(written);
  }
}

// Standard output clears only on a console of its own; standard error never.
bool IsSmart(StandardStream::Which which) {
  return which == StandardStream::Which::Output && IsConsole(HandleOf(which));
}

}  // namespace

StandardStream::StandardStream(Which which) : which_(which), smart_(IsSmart(which)) {}

void StandardStream::Write(std::string_view bytes) {
  const HANDLE handle = HandleOf(which_);
  if (!IsConsole(handle)) {
    WriteToFile(handle, bytes);
    return;
  }
  if (bytes.substr(0, kClearScreen.size()) == kClearScreen) {
    ClearConsole(handle);
    bytes.remove_prefix(kClearScreen.size());
  }
  WriteToConsole(handle, bytes);
}

}  // namespace ofstats
