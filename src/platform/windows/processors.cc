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

int CurrentProcessor() { return static_cast<int>(::GetCurrentProcessorNumber()); }

// Within the process's group of processors, which is all a program of up
// to 64 processors has.
void LeaveProcessor(int processor) {
  DWORD_PTR process = 0;
  DWORD_PTR system = 0;
  if (processor < 0 || processor >= 64) return;
  if (!::GetProcessAffinityMask(::GetCurrentProcess(), &process, &system)) return;
  const DWORD_PTR others = process & ~(DWORD_PTR{1} << processor);
  if (others == 0 || others == process) return;
  ::SetThreadAffinityMask(::GetCurrentThread(), others);
}

// A thread leaves by itself here (LeaveProcessor).
bool KeepThreadOffProcessor(std::thread::native_handle_type, int) { return false; }

}  // namespace ofstats
