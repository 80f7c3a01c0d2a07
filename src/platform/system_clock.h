// The machine's own clock, local time.
#pragma once

#include <cstdint>

#include "common/clock.h"

namespace ofstats {

class SystemClock : public Clock {
 public:
  // The local date and time of day of this moment.
  ClockReading Read() override;
  // Sleeps without spinning; an interrupted sleep goes on to its end.
  void Sleep(double seconds) override;
  int64_t UtcNanoseconds() override;
  double SteadySeconds() override;

 private:
  // The last reading's whole second since the epoch, and the reading: the
  // local date and time texts of one second are worked out once.
  int64_t lastSecond_ = 0;
  bool readBefore_ = false;
  ClockReading last_;
  double lastWholeSeconds_ = 0;
};

}  // namespace ofstats
