// The system clock, local time.
#pragma once

#include <string>

namespace ofstats {

// One reading of the clock: the date and the time of day of the same instant.
struct ClockReading {
  std::string DateText;            // mm-dd-yyyy
  std::string TimeText;            // hh:mm:ss, 24-hour
  float SecondsSinceMidnight = 0;  // with its fraction, single precision
};

class Clock {
 public:
  virtual ~Clock() = default;
  // Reads the clock once.
  virtual ClockReading Read() = 0;
  // Sleeps for about `seconds` seconds (a fake clock moves on instead).
  virtual void Sleep(double seconds) = 0;
};

// The local time of the machine.
class SystemClock : public Clock {
 public:
  ClockReading Read() override;
  void Sleep(double seconds) override;
};

// Makes the reading for a moment given as date and time of day; used by the
// system clock and by tests. `seconds` may hold a fraction.
ClockReading MakeReading(int month, int day, int year, double seconds);

// Waits, by sleeping, until the clock's hh:mm:ss text differs from the one it
// shows now: this paces the progress to one item per clock second.
void WaitForNextClockSecond(Clock& clock);

}  // namespace ofstats
