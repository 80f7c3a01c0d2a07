// The bulletin: what changed since the last run, as text for a board's
// bulletin menu.
#pragma once

#include <string>

#include "common/clock.h"
#include "history/run_news.h"

namespace ofstats {

// The run's changes since the last run in a double frame: code page 437
// (a character it lacks as "?"), CR LF line ends, at most 79 characters a
// line, a long change wrapped at its blanks.
std::string NewsBulletin(const RunNews& news, const ClockReading& generated);

}  // namespace ofstats
