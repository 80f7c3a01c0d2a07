#include "support/fake_clock.h"

namespace ofstats::testing {

ClockReading FakeClock::Read() { return MakeReading(month_, day_, year_, seconds_); }

void FakeClock::Sleep(double seconds) {
  ++sleeps_;
  seconds_ += seconds;
}

}  // namespace ofstats::testing
