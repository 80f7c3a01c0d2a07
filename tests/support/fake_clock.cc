/*
 * Keeps time in plain numbers that only Sleep moves; UTC is the start fixed in the constructor
 * plus the seconds slept unfrozen, whatever offset the readings carry.
 */
#include "support/fake_clock.h"

#include <cmath>

namespace ofstats::testing {

namespace {

// Days from 1970-01-01 to the given date of the Gregorian calendar.
int64_t DaysSince1970(int year, int month, int day) {
  // Counting years from March puts the leap day last, so one formula fits the months: 1970-01-01
  // is day 306 of year 1969, and subtracting 719468 makes it 0.
  const int64_t y = month <= 2 ? year - 1 : year;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yearOfEra = y - era * 400;
  const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468;
}

}  // namespace

FakeClock::FakeClock(int month, int day, int year, double seconds)
    : month_(month),
      day_(day),
      year_(year),
      seconds_(seconds),
      utcAtStart_(DaysSince1970(year, month, day) * 86400 * 1000000000 +
                  static_cast<int64_t>(std::llround(seconds * 1e9))) {}

ClockReading FakeClock::Read() {
  return MakeReading(month_, day_, year_, seconds_, utcOffsetMinutes_);
}

void FakeClock::Sleep(double seconds) {
  ++sleeps_;
  if (seconds > 0) steady_ += seconds;
  // The steady clock has moved by now; a frozen system clock skips the rest.
  if (frozen_) return;
  seconds_ += seconds;
  if (seconds > 0) slept_ += seconds;
}

int64_t FakeClock::UtcNanoseconds() {
  return utcAtStart_ + static_cast<int64_t>(std::llround(slept_ * 1e9));
}

}  // namespace ofstats::testing
