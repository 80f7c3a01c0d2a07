#include "games/day_number.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "common/round_to_float.h"
#include "support/fake_clock.h"

namespace ofstats {
namespace {

using testing::FakeClock;

TEST(DayNumberTest, IsLeapYearFollowsTheGregorianRule) {
  struct LeapCase {
    float year;
    bool leap;
  };
  const std::vector<LeapCase> cases = {
      {1985, false}, {1988, true}, {1900, false}, {2000, true},    {2100, false},
      {2400, true},  {2024, true}, {2023, false}, {1600, true},    {1700, false},
      {0, true},     {-4, true},   {-100, false}, {1987.6f, true}, {1988.4f, true},
  };
  for (const LeapCase& c : cases) {
    SCOPED_TRACE(c.year);
    EXPECT_EQ(IsLeapYear(c.year), c.leap);
  }
}

TEST(DayNumberTest, DaysInMonthGivesTheMonthLengths) {
  const float common[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  for (int month = 1; month <= 12; ++month) {
    SCOPED_TRACE(month);
    EXPECT_EQ(DaysInMonth(static_cast<float>(month), 1990), common[month - 1]);
    EXPECT_EQ(DaysInMonth(static_cast<float>(month), 1988), month == 2 ? 29.0f : common[month - 1]);
  }
  EXPECT_EQ(DaysInMonth(2, 1900), 28.0f);
  EXPECT_EQ(DaysInMonth(2, 2000), 29.0f);
  EXPECT_EQ(DaysInMonth(2, 2100), 28.0f);
}

// Month 1 and anything below it have no earlier months, so they give 0. For March 1988 the sum is
// 31 + 29 = 60.
TEST(DayNumberTest, DaysBeforeMonthAddsTheEarlierMonths) {
  EXPECT_EQ(DaysBeforeMonth(1, 1990), 0.0f);
  EXPECT_EQ(DaysBeforeMonth(1, 2000), 0.0f);
  EXPECT_EQ(DaysBeforeMonth(0, 1990), 0.0f);
  EXPECT_EQ(DaysBeforeMonth(-3, 1990), 0.0f);
  EXPECT_EQ(DaysBeforeMonth(2, 1990), 31.0f);
  EXPECT_EQ(DaysBeforeMonth(3, 1990), 59.0f);
  EXPECT_EQ(DaysBeforeMonth(3, 1988), 60.0f);
  EXPECT_EQ(DaysBeforeMonth(12, 1990), 334.0f);
  EXPECT_EQ(DaysBeforeMonth(12, 2000), 335.0f);
}

// Dates are month, day, year. 12-02-1990 is 1826 days for 1985 to 1989, one leap day among them,
// plus 334 days before December, plus 1 for the 2nd: 2161. From 12-31-2099 to 03-01-2100 are 60
// days, as 2100 has no 29 February.
TEST(DayNumberTest, DateToDayNumberCountsDaysFrom1January1985) {
  struct DateCase {
    const char* date;
    float dayNumber;
  };
  const std::vector<DateCase> cases = {
      {"01-01-1985", 0},
      {"01-02-1985", 1},
      {"12-31-1985", 364},
      {"01-01-1986", 365},
      {"02-29-1988", 1154},
      {"03-01-1988", 1155},
      {"12-02-1990", 2161},
      {"08-11-1990", 2048},
      {"03-19-1996", 4095},
      {"12-31-1999", 5477},
      {"01-01-2000", 5478},
      {"03-01-2000", 5538},
      {"06-07-2007", 8192},
      {"01-01-2024", 14244},
      {"11-09-2029", 16383},
      {"12-31-2099", 42002},
      {"03-01-2100", 42062},
      // Years before 1985 give 0, whatever the month and day.
      {"12-31-1984", 0},
      {"06-15-1980", 0},
      {"01-01-0001", 0},
      // The separators are not looked at.
      {"12/02/1990", 2161},
      {"12x02y1990", 2161},
  };
  for (const DateCase& c : cases) {
    SCOPED_TRACE(c.date);
    EXPECT_EQ(DateToDayNumber(c.date), c.dayNumber);
  }
}

// The sum is the days of the earlier years, plus those of the earlier months, plus the day less 1.
// "xx-05-1986" thus gives 365 + 0 + 4 = 369.
TEST(DayNumberTest, DateToDayNumberAppliesTheArithmeticToAnyFieldValues) {
  // Fields are not range-checked: day 0 is the day before the 1st, day 32
  // runs into the next month, and a field with no number counts as 0.
  EXPECT_EQ(DateToDayNumber("01-00-1986"), 364.0f);
  EXPECT_EQ(DateToDayNumber("01-32-1985"), 31.0f);
  EXPECT_EQ(DateToDayNumber("xx-05-1986"), 369.0f);  // month 0: no months before
  EXPECT_EQ(DateToDayNumber("03-xx-1985"), 58.0f);   // day 0 of March
  EXPECT_EQ(DateToDayNumber("03-01-xxxx"), 0.0f);    // year 0
  EXPECT_EQ(DateToDayNumber(""), 0.0f);
  EXPECT_EQ(DateToDayNumber("01-01-19"), 0.0f);  // a short text: year 19
}

TEST(DayNumberTest, TodayIsTheDateWithTheTimeOfDayAsFraction) {
  // Halves and quarters of a day are exact in a single, so equality can be tested.
  EXPECT_EQ(TodayDayNumber(MakeReading(1, 1, 2024, 43200)), 14244.5f);
  EXPECT_EQ(TodayDayNumber(MakeReading(1, 1, 1985, 0)), 0.0f);
  EXPECT_EQ(TodayDayNumber(MakeReading(1, 1, 1985, 21600)), 0.25f);
  FakeClock clock(1, 1, 2024, 43200);
  EXPECT_EQ(TodayDayNumber(clock), 14244.5f);
  EXPECT_EQ(clock.Sleeps(), 0);
}

TEST(DayNumberTest, BeforeTheYear1985OnlyTheFractionRemains) {
  // 86399.999 s is a fraction of a day closer to 1 than to the largest single below 1. Plain
  // rounding would give 1, the number of 2 January 1985, which the check against 1 would catch.
  const std::vector<double> moments = {0, 0.5, 21600, 43200, 86399, 86399.9, 86399.999};
  for (double seconds : moments) {
    SCOPED_TRACE(seconds);
    float today = TodayDayNumber(MakeReading(6, 15, 1980, seconds));
    EXPECT_GE(today, 0.0f);
    EXPECT_LT(today, 1.0f);
    EXPECT_NEAR(today, seconds / 86400.0, 1e-6);
  }
}

TEST(DayNumberTest, TheFractionIsRoundedToTheNearestRepresentableValue) {
  struct BandCase {
    int month, day, year;
    float dayNumber;
    double step;  // the spacing of singles at that day number
  };
  const std::vector<BandCase> bands = {
      {12, 2, 1990, 2161, 1.0 / 4096},  // 2048 to 4095
      {8, 11, 1990, 2048, 1.0 / 4096}, {3, 19, 1996, 4095, 1.0 / 4096},
      {1, 1, 2024, 14244, 1.0 / 1024},  // 8192 to 16383
      {6, 7, 2007, 8192, 1.0 / 1024},  {11, 9, 2029, 16383, 1.0 / 1024},
  };
  // Several moments lie on either side of half a step. A step of 1/4096 day is 21.09 s, so 10 s
  // rounds down and 11 s up; a step of 1/1024 day is 84.375 s, so 40 s rounds down and 60 s up.
  const std::vector<double> moments = {1, 10, 11, 40, 60, 61.5, 3600.25, 43210.7, 86000.3};
  for (const BandCase& band : bands) {
    for (double seconds : moments) {
      SCOPED_TRACE(std::to_string(band.dayNumber) + " + " + std::to_string(seconds) + " s");
      ClockReading reading = MakeReading(band.month, band.day, band.year, seconds);
      float today = TodayDayNumber(reading);
      // Exact in double, because the step is a power of two; a value off the grid would leave a
      // fraction here.
      double steps = (static_cast<double>(today) - band.dayNumber) / band.step;
      EXPECT_EQ(steps, std::floor(steps));  // a whole number of steps
      // Taken from the reading and not from `seconds`, so the result is measured against the time
      // the reading really holds.
      double exact = band.dayNumber + reading.SecondsSinceMidnight / 86400.0;
      EXPECT_LE(std::fabs(today - exact), band.step / 2);
    }
  }
  // 40 seconds are 1.896 steps of 1/4096 day: the nearest value is two steps,
  // not the one step that cutting the fraction off would give.
  EXPECT_EQ(TodayDayNumber(MakeReading(12, 2, 1990, 40)), 2161.0f + 2.0f / 4096);
  // 60 seconds are 0.711 steps of 1/1024 day: one step.
  EXPECT_EQ(TodayDayNumber(MakeReading(1, 1, 2024, 60)), 14244.0f + 1.0f / 1024);
  // 10 seconds are 0.474 steps of 1/4096 day: none.
  EXPECT_EQ(TodayDayNumber(MakeReading(12, 2, 1990, 10)), 2161.0f);
}

}  // namespace
}  // namespace ofstats
