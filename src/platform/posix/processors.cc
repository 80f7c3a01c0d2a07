/*
 * Tells how many processors may be used and which one runs the caller, and moves a thread off one
 * by narrowing its affinity mask, which OthersThan derives from the calling thread's own.
 */
#include "platform/processors.h"

#include <pthread.h>
#include <sched.h>
#include <unistd.h>

namespace ofstats {

size_t AllowedProcessors() {
#if defined(__linux__)
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  if (::sched_getaffinity(0, sizeof allowed, &allowed) == 0) {
    const int count = CPU_COUNT(&allowed);
    if (count > 0) return static_cast<size_t>(count);
  }
#endif
  // Reached on Linux too, when the affinity mask cannot be read.
  const long online = ::sysconf(_SC_NPROCESSORS_ONLN);
  return online > 0 ? static_cast<size_t>(online) : 1;
}

int CurrentProcessor() {
#if defined(__linux__)
  return ::sched_getcpu();
#else
  return -1;
#endif
}

#if defined(__linux__)
namespace {

// The processors the calling thread may run on but `processor`, when that
// leaves any and `processor` is among them.
bool OthersThan(int processor, cpu_set_t& allowed) {
  if (processor < 0 || processor >= CPU_SETSIZE) return false;
  CPU_ZERO(&allowed);
  if (::sched_getaffinity(0, sizeof allowed, &allowed) != 0) return false;
  // With 2 and 5 allowed, leaving 2 gives a mask of 5 alone; with 2 alone the mask would end up
  // empty, which the system refuses.
  if (!CPU_ISSET(processor, &allowed) || CPU_COUNT(&allowed) < 2) return false;
  CPU_CLR(processor, &allowed);
  return true;
}

}  // namespace
#endif

void LeaveProcessor(int processor) {
#if defined(__linux__)
  cpu_set_t allowed;
  if (OthersThan(processor, allowed)) ::sched_setaffinity(0, sizeof allowed, &allowed);
#else
  (void)processor;
#endif
}

bool KeepThreadOffProcessor(std::thread::native_handle_type thread, int processor) {
#if defined(__linux__)
  cpu_set_t allowed;
  // The mask comes from the caller, not from `thread`; a new thread inherits its creator's
  // affinity, so the two agree at its start.
  return OthersThan(processor, allowed) &&
         ::pthread_setaffinity_np(thread, sizeof allowed, &allowed) == 0;
#else
  (void)thread;
  (void)processor;
  return false;
#endif
}

}  // namespace ofstats
