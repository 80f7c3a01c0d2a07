// The clock: the date and time of day, local time, and sleeping.
#pragma once

#include <cstdint>
#include <string>

namespace ofstats {

// One reading of the clock: the date and the time of day of the same instant.
struct ClockReading {
  std::string DateText;            // mm-dd-yyyy
  std::string TimeText;            // hh:mm:ss, 24-hour
  float SecondsSinceMidnight = 0;  // with its fraction, single precision
  // How far the local time is ahead of UTC at that instant, in minutes
  // (negative west of Greenwich).
  int UtcOffsetMinutes = 0;
};

class Clock {
 public:
  virtual ~Clock() = default;
  // Reads the clock once.
  virtual ClockReading Read() = 0;
  // Sleeps for about `seconds` seconds (a fake clock moves on instead).
  virtual void Sleep(double seconds) = 0;
  // The system clock as nanoseconds since 1970-01-01 UTC, the measure of
  // the files' modification times.
  virtual int64_t UtcNanoseconds() = 0;
  // Seconds on a clock that moves on steadily whatever is done to the
  // system clock (its start is arbitrary), for bounding waits: a system
  // clock that stops or is set back must not make a wait last for ever.
  virtual double SteadySeconds() = 0;
};

// Makes the reading for a moment given as date and time of day; used by the
// system clock and by tests. `seconds` may hold a fraction.
ClockReading MakeReading(int month, int day, int year, double seconds, int utcOffsetMinutes = 0);

// The reading's moment in ISO 8601, local time with its offset:
// "2026-12-25T04:30:00+01:00".
std::string IsoTimeText(const ClockReading& reading);

// An offset from UTC of `minutes` as ISO 8601 writes it: "+01:00",
// "-05:30", "+00:00".
std::string UtcOffsetText(int minutes);

// The seconds since midnight of a reading whose time text shows the whole
// seconds of `seconds`: `seconds` in single precision, kept within that
// second.
float SecondsWithinTheSecond(double seconds);

}  // namespace ofstats
