// A clock that moves only when it is slept on.
#pragma once

#include <string>

#include "common/clock.h"

namespace ofstats::testing {

// 14:05:09 as the seconds of a day that FakeClock starts at.
inline constexpr double kFourteenHoursFiveNine = 14 * 3600 + 5 * 60 + 9;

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
  double SteadySeconds() override { return steady_; }
  // Stops the system clock where it stands, as a clock in a container or a
  // virtual machine may stop: from now on sleeping moves only the steady
  // clock on.
  void Freeze() { frozen_ = true; }
  // The readings' offset from UTC, in minutes; 0 unless set.
  void SetUtcOffsetMinutes(int minutes) { utcOffsetMinutes_ = minutes; }
  int Sleeps() const { return sleeps_; }
  double Seconds() const { return seconds_; }
  // The seconds slept while the system clock ran.
  double Slept() const { return slept_; }

 private:
  int month_, day_, year_;
  double seconds_;
  int64_t utcAtStart_;
  double slept_ = 0;   // while the system clock ran
  double steady_ = 0;  // in all
  int utcOffsetMinutes_ = 0;
  int sleeps_ = 0;
  bool frozen_ = false;
};

}  // namespace ofstats::testing
