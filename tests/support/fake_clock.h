// A clock that moves only when it is slept on.
#pragma once

#include <string>

#include "common/clock.h"

namespace ofstats::testing {

// A clock that stands still until it is slept on; sleeping moves it on,
// the system clock (its local time and its UTC time) and the steady clock
// alike.
class FakeClock : public Clock {
 public:
  // The UTC time at the start, as nanoseconds since 1970: the moment the
  // local date and seconds stand for in a time zone of UTC.
  FakeClock(int month, int day, int year, double seconds);
  ClockReading Read() override;
  void Sleep(double seconds) override;
  int64_t UtcNanoseconds() override;
  double SteadySeconds() override { return slept_; }
  // The readings' offset from UTC, in minutes; 0 unless set.
  void SetUtcOffsetMinutes(int minutes) { utcOffsetMinutes_ = minutes; }
  int Sleeps() const { return sleeps_; }
  double Seconds() const { return seconds_; }
  // The seconds slept in all.
  double Slept() const { return slept_; }

 private:
  int month_, day_, year_;
  double seconds_;
  int64_t utcAtStart_;
  double slept_ = 0;
  int utcOffsetMinutes_ = 0;
  int sleeps_ = 0;
};

}  // namespace ofstats::testing
