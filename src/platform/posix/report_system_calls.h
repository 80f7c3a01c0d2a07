// The POSIX calls through which the report is replaced, as a seam for
// fault-injection tests.
#pragma once

#include <sys/types.h>

#include <cstddef>

namespace ofstats {

struct ReportSystemCalls {
  ssize_t (*write)(int fd, const void* buffer, size_t size);
  int (*fsync)(int fd);
  int (*rename)(const char* from, const char* to);
};

// The system's own calls.
ReportSystemCalls RealReportSystemCalls();

}  // namespace ofstats
