// What the process sets up before a run.
#pragma once

namespace ofstats {

// Prepares the process for a run: a closed pipe on standard output and a
// file-size limit on the report show as failed writes (error stops) rather
// than ending the program at once.
void PrepareProcess();

}  // namespace ofstats
