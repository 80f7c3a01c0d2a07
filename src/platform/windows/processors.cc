#include "platform/processors.h"

#include <windows.h>

#include <bit>
#include <cstdint>

namespace ofstats {

// The processors of the process's group that its affinity allows.
size_t AllowedProcessors() {
  DWORD_PTR process = 0;
  DWORD_PTR system = 0;
  if (!::GetProcessAffinityMask(::GetCurrentProcess(), &process, &system) || process == 0) return 1;
  return static_cast<size_t>(std::popcount(static_cast<uint64_t>(process)));
}

}  // namespace ofstats
