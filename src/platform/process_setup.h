// What the process sets up before a run.
#pragma once

namespace ofstats {

// Prepares the process for a run: a closed pipe on standard output shows as
// a failed write (an error stop) rather than ending the program at once.
void PrepareProcess();

}  // namespace ofstats
