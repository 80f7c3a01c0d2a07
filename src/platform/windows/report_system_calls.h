// The Windows calls through which the report is replaced, as a seam for
// fault-injection tests.
#pragma once

#include <windows.h>

namespace ofstats {

struct ReportSystemCalls {
  BOOL(WINAPI* write)(HANDLE file, LPCVOID buffer, DWORD size, LPDWORD written, LPOVERLAPPED);
  BOOL(WINAPI* flush)(HANDLE file);
  BOOL(WINAPI* replace)(LPCWSTR from, LPCWSTR to, DWORD flags);
};

// The system's own calls: WriteFile, FlushFileBuffers and MoveFileExW.
ReportSystemCalls RealReportSystemCalls();

}  // namespace ofstats
