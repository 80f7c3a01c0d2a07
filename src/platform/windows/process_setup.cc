#include "platform/process_setup.h"

#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include "platform/windows/guarded_file.h"
#include "platform/windows/system_text.h"

namespace ofstats {

void PrepareProcess() {
  // A run that nobody watches never waits on a dialog box: a drive without
  // its medium is an open failure like any other.
  ::SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
  // Ctrl+C, Ctrl+Break and closing the console remove the report's
  // temporary file. A closed pipe needs nothing here: Windows has no SIGPIPE,
  // a write to it fails and is an error stop.
  InstallControlHandler();
  // The allocator needs no setting here: the C runtime takes every thread's
  // memory from the one process heap, which has no such settings.
}

std::vector<std::string> ProgramArguments(int argc, char** argv) {
  int count = 0;
  wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  if (wide == nullptr) {
    // Only when memory runs out: the narrow arguments are better than none.
    if (argc <= 1) return {};
    return std::vector<std::string>(argv + 1, argv + argc);
  }
  std::vector<std::string> arguments;
  for (int i = 1; i < count; ++i) arguments.push_back(Utf8FromWide(wide[i]));
  ::LocalFree(wide);
  return arguments;
}

std::string EnterDirectory(const std::string& path) {
  if (::SetCurrentDirectoryW(WideFromUtf8(path).c_str())) return std::string();
  return SystemErrorText(::GetLastError());
}

}  // namespace ofstats
