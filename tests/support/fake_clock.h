// A clock that moves only when it is slept on.
#pragma once

#include <string>

#include "common/clock.h"

namespace ofstats::testing {

// A clock that stands still until it is slept on; sleeping moves it on.
class FakeClock : public Clock {
 public:
  FakeClock(int month, int day, int year, double seconds)
      : month_(month), day_(day), year_(year), seconds_(seconds) {}
  ClockReading Read() override;
  void Sleep(double seconds) override;
  int Sleeps() const { return sleeps_; }
  double Seconds() const { return seconds_; }

 private:
  int month_, day_, year_;
  double seconds_;
  int sleeps_ = 0;
};

}  // namespace ofstats::testing
