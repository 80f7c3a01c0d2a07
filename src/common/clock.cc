#include "common/clock.h"

#include <cmath>
#include <cstdio>

#include "common/round_to_float.h"

namespace ofstats {

namespace {

// `value` in at least `width` digits, as printf's "%0*d" writes it; values
// from 0 to 9999 are written here, others by printf.
void AppendDigits(std::string& text, int value, int width) {
  if (value < 0 || value > 9999) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%0*d", width, value);
    text += digits;
    return;
  }
  char digits[4] = {static_cast<char>('0' + value / 1000),
                    static_cast<char>('0' + value / 100 % 10),
                    static_cast<char>('0' + value / 10 % 10), static_cast<char>('0' + value % 10)};
  int shown = value >= 1000 ? 4 : value >= 100 ? 3 : value >= 10 ? 2 : 1;
  if (shown < width) shown = width;
  text.append(digits + 4 - shown, static_cast<size_t>(shown));
}

}  // namespace

ClockReading MakeReading(int month, int day, int year, double seconds, int utcOffsetMinutes) {
  ClockReading reading;
  reading.UtcOffsetMinutes = utcOffsetMinutes;
  AppendDigits(reading.DateText, month, 2);
  reading.DateText += '-';
  AppendDigits(reading.DateText, day, 2);
  reading.DateText += '-';
  AppendDigits(reading.DateText, year, 4);
  // What a 32-byte printf buffer holds of the most extreme fields.
  if (reading.DateText.size() > 31) reading.DateText.resize(31);
  int whole = static_cast<int>(std::floor(seconds));
  AppendDigits(reading.TimeText, whole / 3600, 2);
  reading.TimeText += ':';
  AppendDigits(reading.TimeText, whole / 60 % 60, 2);
  reading.TimeText += ':';
  AppendDigits(reading.TimeText, whole % 60, 2);
  reading.SecondsSinceMidnight = SecondsWithinTheSecond(seconds);
  return reading;
}

std::string IsoTimeText(const ClockReading& reading) {
  // The date text is mm-dd-yyyy; the year may have more digits.
  const std::string& date = reading.DateText;
  std::string text = date.size() >= 10 ? date.substr(6) + "-" + date.substr(0, 5) : date;
  text += 'T';
  text += reading.TimeText;
  return text + UtcOffsetText(reading.UtcOffsetMinutes);
}

std::string UtcOffsetText(int minutes) {
  const int size = minutes < 0 ? -minutes : minutes;
  std::string text(1, minutes < 0 ? '-' : '+');
  AppendDigits(text, size / 60, 2);
  text += ':';
  AppendDigits(text, size % 60, 2);
  return text;
}

float SecondsWithinTheSecond(double seconds) {
  // The nearest single may lie in the next second (43200.999 gives 43201, and
  // the day's last moments give 86400); the seconds keep to the second that
  // the time text shows, so that the fraction of the day stays below 1 and
  // the wait for the next clock second does not skip one.
  const int whole = static_cast<int>(std::floor(seconds));
  float single = RoundToFloat(seconds);
  if (single >= whole + 1.0) single = std::nextafter(static_cast<float>(whole + 1), 0.0f);
  return single;
}

}  // namespace ofstats
