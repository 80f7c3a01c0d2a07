// The processors the program may run on.
#pragma once

#include <cstddef>
#include <thread>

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
// when there is no other, when `processor` is -1, when the thread may not
// run on it anyway or when the system cannot.
void LeaveProcessor(int processor);

// The same for the thread `thread`, done by the thread that started it
// before it first runs: a new thread waits on its creator's processor
// until the system moves it, which can take up to a scheduler tick, and
// one that leaves it by itself waits for the move. Returns false, having
// done nothing, where the system sets no other thread's processors (the
// thread can still leave by itself) or where there is nothing to do (as
// LeaveProcessor).
bool KeepThreadOffProcessor(std::thread::native_handle_type thread, int processor);

// Whether the processor, and the system for it, runs the instructions of
// the fastest search of the winners file's line ends on x86-64: AVX2,
// carry-less multiplication, POPCNT and BMI1. Asks the processor nothing
// itself where the C library has asked it already at the program's start
// (a question to the processor can cost a trip to the hypervisor). False on
// every other processor.
bool RunsAvx2Search();

}  // namespace ofstats
