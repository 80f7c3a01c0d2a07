/*
 * Checks how a moment becomes a ClockReading and how WaitForNextClockSecond waits until the time
 * text changes. The reading tests pass plain numbers to MakeReading and compare texts and seconds.
 * The waiting tests set a fake clock to a chosen moment, wait on it and then read it again to see
 * where the wait ended. A frozen clock keeps its time text while its steady seconds go on, which
 * is how the tests reach the wait's time limit.
 */
#include "common/clock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "common/wait_for_next_clock_second.h"
#include "support/fake_clock.h"

namespace ofstats {
namespace {

using testing::FakeClock;

// The seconds count from midnight and may carry a fraction; date and time are the texts expected
// for them.
struct ReadingCase {
  int month, day, year;
  double seconds;
  std::string date;
  std::string time;
};

TEST(ClockTest, MakesTheDateAndTimeTexts) {
  // The fraction is cut, not rounded: 3661.5 is 1 hour, 1 minute and 1.5 seconds and reads
  // 01:01:01. A short year is padded to four digits.
  const std::vector<ReadingCase> cases = {
      {1, 1, 1985, 0, "01-01-1985", "00:00:00"},
      {12, 2, 1990, 59.75, "12-02-1990", "00:00:59"},
      {6, 15, 2026, 3600, "06-15-2026", "01:00:00"},
      {6, 15, 2026, 3661.5, "06-15-2026", "01:01:01"},
      {10, 9, 2024, 43200, "10-09-2024", "12:00:00"},
      {12, 31, 2099, 86399.5, "12-31-2099", "23:59:59"},
      {3, 7, 999, 45296, "03-07-0999", "12:34:56"},
  };
  for (const ReadingCase& c : cases) {
    SCOPED_TRACE(c.date + " " + std::to_string(c.seconds));
    ClockReading reading = MakeReading(c.month, c.day, c.year, c.seconds);
    EXPECT_EQ(reading.DateText, c.date);
    EXPECT_EQ(reading.TimeText, c.time);
    // Exact comparison works here because single precision holds the seconds of these cases
    // without loss.
    EXPECT_EQ(reading.SecondsSinceMidnight, static_cast<float>(c.seconds));
  }
}

TEST(ClockTest, WritesTheMomentInIso8601WithItsOffset) {
  struct IsoCase {
    int month, day, year;
    double seconds;
    // In minutes, positive east of UTC: -(9 * 60 + 30) is -570 and reads -09:30. The offset is
    // only appended; the date and time are not shifted by it.
    int offset;
    const char* text;
  };
  const IsoCase cases[] = {
      {12, 25, 2026, 4 * 3600 + 30 * 60, 0, "2026-12-25T04:30:00+00:00"},
      {1, 2, 2027, 23 * 3600 + 59 * 60 + 59.9, 60, "2027-01-02T23:59:59+01:00"},
      {7, 4, 2026, 0, -5 * 60, "2026-07-04T00:00:00-05:00"},
      {3, 9, 2026, 12 * 3600, 5 * 60 + 45, "2026-03-09T12:00:00+05:45"},
      {3, 9, 2026, 12 * 3600, -(9 * 60 + 30), "2026-03-09T12:00:00-09:30"},
  };
  for (const IsoCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(IsoTimeText(MakeReading(c.month, c.day, c.year, c.seconds, c.offset)), c.text);
  }
}

TEST(ClockTest, KeepsTheSecondsWithTheirFractionInSinglePrecision) {
  ClockReading reading = MakeReading(1, 1, 2024, 43200.1);
  // Near 43200 single precision moves in steps of 1/256, so the expected value is the nearest
  // step, 43200.1015625, and not 43200.1 itself.
  EXPECT_EQ(reading.SecondsSinceMidnight, 43200.1f);
  EXPECT_EQ(reading.TimeText, "12:00:00");
  reading = MakeReading(1, 1, 2024, 0.3);
  EXPECT_EQ(reading.SecondsSinceMidnight, 0.3f);
}

TEST(ClockTest, TheSecondsNeverShowALaterSecondThanTheTimeText) {
  // Single precision cannot hold 43200.999 and its nearest value is 43201;
  // the reading's seconds must still lie in the second its text shows.
  const std::vector<double> moments = {43200.999, 59.99999999, 86399.999, 86399.99999};
  for (double seconds : moments) {
    SCOPED_TRACE(seconds);
    ClockReading reading = MakeReading(1, 1, 2024, seconds);
    double whole = std::floor(seconds);
    EXPECT_GE(reading.SecondsSinceMidnight, whole);
    EXPECT_LT(reading.SecondsSinceMidnight, whole + 1);
    // 86399.999 lies nearer to 86400 than to 86399.9921875, the largest single precision value
    // below it, so plain rounding would give a time past the end of the day.
    EXPECT_LT(reading.SecondsSinceMidnight, 86400.0f);
  }
  EXPECT_EQ(MakeReading(1, 1, 2024, 43200.999).TimeText, "12:00:00");
}

TEST(WaitForNextClockSecondTest, ReturnsOnceTheTimeTextChanges) {
  struct WaitCase {
    const char* label;
    double start;
    std::string next;
  };
  // The starts differ in how much of the second is left, from a whole one down to a thousandth;
  // the wait must reach the very next second from each and not skip one.
  const std::vector<WaitCase> cases = {
      {"at a whole second", 43200.0, "12:00:01"},
      {"mid-second", 43200.5, "12:00:01"},
      {"just after a whole second", 43200.001, "12:00:01"},
      {"just before the next second", 43200.999, "12:00:01"},
      {"early in the day", 0.25, "00:00:01"},
      {"minute change", 59.5, "00:01:00"},
  };
  for (const WaitCase& c : cases) {
    SCOPED_TRACE(c.label);
    FakeClock clock(6, 15, 2026, c.start);
    // Taken before the wait, since sleeping moves the clock that Read looks at.
    const std::string before = clock.Read().TimeText;
    WaitForNextClockSecond(clock);
    EXPECT_GT(clock.Sleeps(), 0);
    EXPECT_EQ(clock.Read().TimeText, c.next);
    EXPECT_NE(clock.Read().TimeText, before);
    // It does not sleep far past the change: at most a few hundredths of a
    // second into the new second.
    EXPECT_LT(clock.Seconds(), std::floor(c.start) + 1.05);
  }
}

// A fake clock whose sleeps end early: it moves on only part of the time it
// is asked to sleep, as a real sleep cut short or a coarse clock may.
class EarlyWakingClock : public Clock {
 public:
  explicit EarlyWakingClock(double seconds) : seconds_(seconds) {}
  ClockReading Read() override { return MakeReading(6, 15, 2026, seconds_); }
  void Sleep(double seconds) override {
    ++sleeps_;
    // A request for 1 second at 43200.0 ends at 43200.9, where the text still reads 12:00:00, so
    // one such sleep is not enough.
    seconds_ += seconds * 0.9;
  }
  int64_t UtcNanoseconds() override { return static_cast<int64_t>(seconds_ * 1e9); }
  // Steady time is the same number as the time of day, so here both move on together with each
  // sleep.
  double SteadySeconds() override { return seconds_; }
  double seconds_;
  int sleeps_ = 0;
};

TEST(WaitForNextClockSecondTest, LooksAgainSoonWhenASleepEndsEarly) {
  EarlyWakingClock clock(43200.0);
  WaitForNextClockSecond(clock);
  EXPECT_EQ(clock.Read().TimeText, "12:00:01");
  EXPECT_GT(clock.sleeps_, 1);
  // It looks again in small steps rather than sleeping another second.
  EXPECT_LT(clock.seconds_, 43201.05);
}

TEST(WaitForNextClockSecondTest, OneItemPerClockSecond) {
  // The first wait covers 0.7 seconds and the later ones about a second each. Five waits must give
  // five successive texts, none repeated or left out.
  FakeClock clock(6, 15, 2026, 43200.3);
  std::vector<std::string> texts;
  for (int i = 0; i < 5; ++i) {
    WaitForNextClockSecond(clock);
    texts.push_back(clock.Read().TimeText);
  }
  EXPECT_EQ(texts,
            (std::vector<std::string>{"12:00:01", "12:00:02", "12:00:03", "12:00:04", "12:00:05"}));
}

TEST(WaitForNextClockSecondTest, AClockThatStopsEndsTheWaitAfterTwoSteadySeconds) {
  for (double start : {43200.0, 43200.5, 43200.999}) {
    SCOPED_TRACE(start);
    FakeClock clock(6, 15, 2026, start);
    // Frozen before the wait begins, so the time text cannot change and only the steady seconds
    // can end the wait.
    clock.Freeze();
    WaitForNextClockSecond(clock);
    EXPECT_EQ(clock.Read().TimeText, "12:00:00");
    EXPECT_GE(clock.SteadySeconds(), 2.0);
    EXPECT_LT(clock.SteadySeconds(), 2.05);
  }
}

TEST(WaitForNextClockSecondTest, APacedRunGoesOnWhileTheClockStandsStill) {
  FakeClock clock(6, 15, 2026, 43200.3);
  WaitForNextClockSecond(clock);
  EXPECT_EQ(clock.Read().TimeText, "12:00:01");
  clock.Freeze();
  // The first wait took about 0.7 steady seconds, from 43200.3 to 43201. Fifty more at 2 seconds
  // each make at least 100.7, and the upper bound leaves each of them 0.05 seconds to spare.
  for (int i = 0; i < 50; ++i) WaitForNextClockSecond(clock);
  EXPECT_EQ(clock.Read().TimeText, "12:00:01");
  // Each item waits its 2 seconds and not more.
  EXPECT_GE(clock.SteadySeconds(), 0.7 + 50 * 2.0);
  EXPECT_LT(clock.SteadySeconds(), 0.8 + 50 * 2.05);
}

}  // namespace
}  // namespace ofstats
