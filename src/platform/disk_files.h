// The system's own files behind the SystemFiles layer.
#pragma once

#include <memory>

#include "files/system_files.h"

namespace ofstats {

// The system calls through which the report is written and put in place;
// each platform defines them (platform/posix/report_system_calls.h). A real
// run uses the system's own; fault-injection tests hand in ones that fail.
struct ReportSystemCalls;

// The system's files.
std::unique_ptr<SystemFiles> MakeDiskFiles();
// The same, writing the report through `calls`.
std::unique_ptr<SystemFiles> MakeDiskFiles(const ReportSystemCalls& calls);

}  // namespace ofstats
