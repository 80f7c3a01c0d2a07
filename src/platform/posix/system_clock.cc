/*
 * Reads the real-time clock for dates and the monotonic one for steady seconds. Read works out
 * local time when the second changes and otherwise reuses the kept reading with a new fraction.
 */
#include "platform/system_clock.h"

#include <time.h>

#include <cerrno>

namespace ofstats {

ClockReading SystemClock::Read() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  const double fraction = now.tv_nsec / 1e9;
  if (readBefore_ && now.tv_sec == lastSecond_) {
    // At 01:02:03.25 the kept 3723 whole seconds and the new fraction make 3723.25.
    ClockReading reading = last_;
    reading.SecondsSinceMidnight = SecondsWithinTheSecond(lastWholeSeconds_ + fraction);
    return reading;
  }
  tm local{};
  localtime_r(&now.tv_sec, &local);
  lastWholeSeconds_ = local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec;
  last_ = MakeReading(local.tm_mon + 1, local.tm_mday, local.tm_year + 1900,
                      lastWholeSeconds_ + fraction, static_cast<int>(local.tm_gmtoff / 60));
  lastSecond_ = static_cast<int64_t>(now.tv_sec);
  readBefore_ = true;
  return last_;
}

int64_t SystemClock::UtcNanoseconds() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

double SystemClock::SteadySeconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) + now.tv_nsec / 1e9;
}

void SystemClock::Sleep(double seconds) {
  // Written as a negation so that NaN returns here as well, before the conversion to time_t.
  if (!(seconds > 0)) return;
  timespec wait{};
  wait.tv_sec = static_cast<time_t>(seconds);
  wait.tv_nsec = static_cast<long>((seconds - static_cast<double>(wait.tv_sec)) * 1e9);
  // nanosleep puts the time left into `wait`, so each retry sleeps only the remainder.
  while (nanosleep(&wait, &wait) != 0 && errno == EINTR) {
  }
}

}  // namespace ofstats
