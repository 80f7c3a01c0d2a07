// The processors the program may run on.
#pragma once

#include <cstddef>

namespace ofstats {

// How many processors the process is allowed to run on (its affinity), at
// least 1; 1 when the system cannot tell.
size_t AllowedProcessors();

// The processor the calling thread runs on now, or -1 when the system
// cannot tell.
int CurrentProcessor();

// Lets the calling thread run on every processor it may run on but
// `processor`, so that the system moves it off that one at once rather
// than after a while (a new thread starts on its creator's). Does nothing
// when there is no other, when `processor` is -1 or when the system cannot.
void LeaveProcessor(int processor);

}  // namespace ofstats
