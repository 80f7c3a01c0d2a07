// What the processor runs, for the Linux and the Windows builds alike.
#include "platform/processors.h"

#if defined(__x86_64__) && defined(__GLIBC__) && __has_include(<sys/platform/x86.h>)
// The header is written for C: its functions return _Bool, which Clang's
// C++ does not know (GCC's takes it as bool).
#if defined(__clang__)
#define _Bool bool
#endif
#include <sys/platform/x86.h>
#if defined(__clang__)
#undef _Bool
#endif
#define OF_STATS_LIBC_FEATURES 1
#endif

namespace ofstats {

bool RunsAvx2Search() {
#if defined(OF_STATS_LIBC_FEATURES)
  // What the C library found, which counts whether the system keeps the
  // AVX registers too.
  return CPU_FEATURE_ACTIVE(AVX2) && CPU_FEATURE_ACTIVE(PCLMULQDQ) && CPU_FEATURE_ACTIVE(POPCNT) &&
         CPU_FEATURE_ACTIVE(BMI1);
#elif defined(__x86_64__)
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("pclmul") &&
         __builtin_cpu_supports("popcnt") && __builtin_cpu_supports("bmi");
#else
  return false;
#endif
}

}  // namespace ofstats
