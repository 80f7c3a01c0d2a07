#include "common/clock.h"

#include <time.h>

#include <cerrno>
#include <cmath>
#include <cstdio>

#include "common/single.h"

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
  float single = ToSingle(seconds);
  if (single >= whole + 1.0) single = std::nextafter(static_cast<float>(whole + 1), 0.0f);
  reading.SecondsSinceMidnight = single;
  return reading;
}

ClockReading SystemClock::Read() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  double seconds = local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + now.tv_nsec / 1e9;
  return MakeReading(local.tm_mon + 1, local.tm_mday, local.tm_year + 1900, seconds);
}

void SystemClock::Sleep(double seconds) {
  if (!(seconds > 0)) return;
  timespec wait{};
  wait.tv_sec = static_cast<time_t>(seconds);
  wait.tv_nsec = static_cast<long>((seconds - static_cast<double>(wait.tv_sec)) * 1e9);
  while (nanosleep(&wait, &wait) != 0 && errno == EINTR) {
  }
}

void WaitForNextClockSecond(Clock& clock) {
  const ClockReading start = clock.Read();
  // Sleep to just past the next whole second (a hundredth of a second past,
  // more than the single seconds' step), then look again. The seconds
  // are single precision, so the first sleep may end a little early: the
  // clock is then looked at again every hundredth of a second.
  double fraction = start.SecondsSinceMidnight - std::floor(start.SecondsSinceMidnight);
  clock.Sleep(1.0 - fraction + 0.01);
  while (clock.Read().TimeText == start.TimeText) clock.Sleep(0.01);
}
}  // namespace ofstats
