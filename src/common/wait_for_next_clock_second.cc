#include "common/wait_for_next_clock_second.h"

#include <cmath>

namespace ofstats {

namespace {
// The longest a wait lasts by the steady clock: a clock whose seconds stop
// (a frozen clock in a container or a virtual machine) must not stall the
// run.
constexpr double kLongestWait = 2.0;
}  // namespace

void WaitForNextClockSecond(Clock& clock) {
  const ClockReading start = clock.Read();
  const double deadline = clock.SteadySeconds() + kLongestWait;
  // Sleep to just past the next whole second (a hundredth of a second past,
  // more than the single seconds' step), then look again. The seconds
  // are single precision, so the first sleep may end a little early: the
  // clock is then looked at again every hundredth of a second.
  double fraction = start.SecondsSinceMidnight - std::floor(start.SecondsSinceMidnight);
  clock.Sleep(1.0 - fraction + 0.01);
  while (clock.Read().TimeText == start.TimeText && clock.SteadySeconds() < deadline) {
    clock.Sleep(0.01);
  }
}

}  // namespace ofstats
