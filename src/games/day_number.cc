#include "games/day_number.h"

#include <cmath>

#include "common/round_to_float.h"
#include "common/text_value.h"

namespace ofstats {

namespace {

// Month lengths of a common year, two digits a month, January first.
constexpr std::string_view kMonthLengthTable = "312831303130313130313031";

std::string_view Field(std::string_view text, size_t first, size_t last) {
  // 1-based, inclusive; a short text gives what it has.
  if (text.size() < first) return {};
  return text.substr(first - 1, last - first + 1);
}

}  // namespace

bool IsLeapYear(float year) {
  // Years out of the 32-bit range are never whole calendar years here; they
  // are taken at the range's ends rather than converted out of range.
  float rounded = std::nearbyint(year);
  long long wholeYear;
  if (std::isnan(rounded)) {
    wholeYear = 0;
  } else if (rounded >= 2147483647.0f) {
    wholeYear = 2147483647;
  } else if (rounded <= -2147483648.0f) {
    wholeYear = -2147483648LL;
  } else {
    wholeYear = static_cast<long long>(rounded);
  }
  return wholeYear % 4 == 0 && (wholeYear % 100 != 0 || wholeYear % 400 == 0);
}

float DaysInMonth(float month, float year) {
  // Callers pass 1 to 12; other values read as 0-day months rather than
  // outside the table.
  if (!(month >= 1 && month <= 12) || month != std::floor(month)) return 0;
  size_t monthNumber = static_cast<size_t>(month);
  float days = TextValue(kMonthLengthTable.substr(2 * monthNumber - 2, 2));
  if (monthNumber == 2 && IsLeapYear(year)) days = days + 1;
  return days;
}

float DaysBeforeMonth(float month, float year) {
  float total = 0;
  for (float i = 1; i <= month - 1 && i <= 12; i = i + 1) {
    total = RoundToFloat(static_cast<double>(total) + DaysInMonth(i, year));
  }
  return total;
}

float DateToDayNumber(std::string_view dateText) {
  float month = TextValue(Field(dateText, 1, 2));
  float day = TextValue(Field(dateText, 4, 5));
  float year = TextValue(Field(dateText, 7, 10));
  if (year < 1985) return 0;
  float total = 0;
  // The clock's years have four digits; the bound only keeps a counter that
  // single precision could no longer advance from looping for ever.
  for (float pastYear = 1985; pastYear <= year - 1 && pastYear < 16777216.0f;
       pastYear = pastYear + 1) {
    total = RoundToFloat(static_cast<double>(total) + (IsLeapYear(pastYear) ? 366 : 365));
  }
  return RoundToFloat(static_cast<double>(total) + DaysBeforeMonth(month, year) +
                      (static_cast<double>(day) - 1));
}

namespace {

float WithTimeOfDay(float day, const ClockReading& reading) {
  return RoundToFloat(static_cast<double>(day) +
                      static_cast<double>(reading.SecondsSinceMidnight) / 86400.0);
}

}  // namespace

float TodayDayNumber(const ClockReading& reading) {
  return WithTimeOfDay(DateToDayNumber(reading.DateText), reading);
}

float TodayDayNumber(Clock& clock) { return TodayDayNumber(clock.Read()); }

float TodayDayNumberCache::Of(const ClockReading& reading) {
  if (!held_ || reading.DateText != dateText_) {
    dateDay_ = DateToDayNumber(reading.DateText);
    dateText_ = reading.DateText;
    held_ = true;
  }
  return WithTimeOfDay(dateDay_, reading);
}

}  // namespace ofstats
