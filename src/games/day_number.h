// Day numbers: days since 1 January 1985 (day 0), with the time of day as the
// fraction. The game stores each player's last turn this way.
#pragma once

#include <string>
#include <string_view>

#include "common/clock.h"

namespace ofstats {

// Whether the year, rounded to a whole number, is a Gregorian leap year.
bool IsLeapYear(float year);

// Days in the month (1 to 12) of that year: 28, 29, 30 or 31.
float DaysInMonth(float month, float year);

// Days of the months before `month` in that year (0 for January or below).
float DaysBeforeMonth(float month, float year);

// The whole day number of a date text mm-dd-yyyy (characters 3 and 6 are not
// looked at); 0 for any year before 1985. Fields are not range-checked.
float DateToDayNumber(std::string_view dateText);

// The day number of the moment of one clock reading, with its fraction:
// date plus seconds / 86400, rounded once to single precision.
float TodayDayNumber(const ClockReading& reading);

// Reads the clock once and gives the day number of that moment.
float TodayDayNumber(Clock& clock);

// A cache of TodayDayNumber for a run of readings that mostly share their
// date: the whole day number of the last date text seen is kept, so that only
// a new date is worked out again. Gives exactly what TodayDayNumber gives.
class TodayDayNumberCache {
 public:
  float Of(const ClockReading& reading);
  // Reads the clock once and gives the day number of that moment.
  float Of(Clock& clock) { return Of(clock.Read()); }

 private:
  std::string dateText_;
  float dateDay_ = 0;
  bool held_ = false;
};

}  // namespace ofstats
