#include "platform/clock.h"

#include <cmath>
#include <cstdio>

#include "common/round_to_float.h"

namespace ofstats {

namespace {

std::string TwoDigits(int value) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d", value);
  return text;
}

}  // namespace

ClockReading MakeReading(int month, int day, int year, double seconds) {
  ClockReading reading;
  char date[32];
  std::snprintf(date, sizeof date, "%02d-%02d-%04d", month, day, year);
  reading.DateText = date;
  int whole = static_cast<int>(std::floor(seconds));
  reading.TimeText =
      TwoDigits(whole / 3600) + ":" + TwoDigits(whole / 60 % 60) + ":" + TwoDigits(whole % 60);
  // The nearest single may lie in the next second (43200.999 gives 43201, and
  // the day's last moments give 86400); the seconds keep to the second that
  // the time text shows, so that the fraction of the day stays below 1 and
  // the wait for the next clock second does not skip one.
  float single = RoundToFloat(seconds);
  if (single >= whole + 1.0) single = std::nextafter(static_cast<float>(whole + 1), 0.0f);
  reading.SecondsSinceMidnight = single;
  return reading;
}

}  // namespace ofstats
