// Pacing the console progress to the clock's seconds.
#pragma once

#include "common/clock.h"

namespace ofstats {

// Waits, by sleeping, until the clock's hh:mm:ss text differs from the one it
// shows now: this paces the progress to one item per clock second. It waits
// at most 2 seconds by the clock's steady seconds, so a clock that stops
// slows the run but never stalls it.
void WaitForNextClockSecond(Clock& clock);

}  // namespace ofstats
