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

// Whether the processor, and the system for it, runs the instructions of
// the fastest search of the winners file's line ends on x86-64: AVX2,
// carry-less multiplication, POPCNT and BMI1. Asks the processor nothing
// itself where the C library has asked it already at the program's start
// (a question to the processor can cost a trip to the hypervisor). False on
// every other processor.
bool RunsAvx2Search();

}  // namespace ofstats
