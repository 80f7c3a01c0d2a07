// What the process sets up before a run.
#pragma once

#include <string>

namespace ofstats {

// Prepares the process for a run: a closed pipe on standard output and a
// file-size limit on the report show as failed writes (error stops) rather
// than ending the program at once.
void PrepareProcess();

// Makes the folder `path` (UTF-8) the current directory. Returns the
// system's reason when it cannot, empty when it did.
std::string EnterDirectory(const std::string& path);

}  // namespace ofstats
