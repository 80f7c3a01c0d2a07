// What the processor runs, for the Linux and the Windows builds alike.
#include "platform/processors.h"

// The C library's header is written for C: its functions return _Bool,
// which GCC's C++ takes as bool and Clang's does not know, so a Clang build
// (the sanitizers' and the fuzz targets') asks the processor itself.
#if defined(__x86_64__) && defined(__GLIBC__) && !defined(__clang__) && \
    __has_include(<sys/platform/x86.h>)
#include <sys/platform/x86.h>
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
