// The processors the program may run on.
#pragma once

#include <cstddef>

namespace ofstats {

// How many processors the process is allowed to run on (its affinity), at
// least 1; 1 when the system cannot tell.
size_t AllowedProcessors();

}  // namespace ofstats
