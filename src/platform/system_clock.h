// The machine's own clock, local time.
#pragma once

#include "platform/clock.h"

namespace ofstats {

class SystemClock : public Clock {
 public:
  // The local date and time of day of this moment.
  ClockReading Read() override;
  // Sleeps without spinning; an interrupted sleep goes on to its end.
  void Sleep(double seconds) override;
};

}  // namespace ofstats
