#include "platform/system_clock.h"

#include <windows.h>

#include <cmath>

namespace ofstats {

ClockReading SystemClock::Read() {
  SYSTEMTIME local{};
  ::GetLocalTime(&local);
  double seconds =
      local.wHour * 3600.0 + local.wMinute * 60.0 + local.wSecond + local.wMilliseconds / 1000.0;
  // The bias is what UTC is ahead of local time, in minutes; daylight time
  // adds its own.
  TIME_ZONE_INFORMATION zone{};
  const DWORD mode = ::GetTimeZoneInformation(&zone);
  LONG bias = zone.Bias;
  if (mode == TIME_ZONE_ID_DAYLIGHT) {
    bias += zone.DaylightBias;
  } else if (mode == TIME_ZONE_ID_STANDARD) {
    bias += zone.StandardBias;
  }
  if (mode == TIME_ZONE_ID_INVALID) bias = 0;
  return MakeReading(local.wMonth, local.wDay, local.wYear, seconds, static_cast<int>(-bias));
}

int64_t SystemClock::UtcNanoseconds() {
  // FILETIME counts 100-nanosecond steps since 1601-01-01 UTC.
  FILETIME now{};
  ::GetSystemTimePreciseAsFileTime(&now);
  ULARGE_INTEGER steps{};
  steps.LowPart = now.dwLowDateTime;
  steps.HighPart = now.dwHighDateTime;
  constexpr int64_t kStepsFrom1601To1970 = 116444736000000000;
  return (static_cast<int64_t>(steps.QuadPart) - kStepsFrom1601To1970) * 100;
}

double SystemClock::SteadySeconds() {
  LARGE_INTEGER count{};
  LARGE_INTEGER frequency{};
  ::QueryPerformanceCounter(&count);
  ::QueryPerformanceFrequency(&frequency);
  return static_cast<double>(count.QuadPart) / static_cast<double>(frequency.QuadPart);
}

void SystemClock::Sleep(double seconds) {
  if (!(seconds > 0)) return;
  // Whole milliseconds, rounded up so that a wait never ends early by less
  // than one; a day at most, far below INFINITE.
  constexpr double kLongest = 86400.0 * 1000.0;
  double milliseconds = std::ceil(seconds * 1000.0);
  if (!(milliseconds < kLongest)) milliseconds = kLongest;
  ::Sleep(static_cast<DWORD>(milliseconds));
}

}  // namespace ofstats
