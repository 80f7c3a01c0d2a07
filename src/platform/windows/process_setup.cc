#include "platform/process_setup.h"

#include <windows.h>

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
}

std::string EnterDirectory(const std::string& path) {
  if (::SetCurrentDirectoryW(WideFromUtf8(path).c_str())) return std::string();
  return SystemErrorText(::GetLastError());
}

}  // namespace ofstats
