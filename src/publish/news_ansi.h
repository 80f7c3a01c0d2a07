// The colour bulletin: the bulletin's news in colour, as a board shows an
// ANSI bulletin.
#pragma once

#include <string>

#include "common/clock.h"
#include "history/run_news.h"

namespace ofstats {

// The lines of NewsBulletin(news, generated) in colour: code page 437 with
// ANSI colour sequences (ESC [ ... m), the frame in bright blue, the
// heading bright white, a game's change bright green, the Players table's
// bright yellow, the biggest climb and fall bright cyan, the clock's note
// bright red, the rest light grey, all on black. Each line ends with the
// reset ESC [ 0 m before its CR LF, so no colour reaches the next line; at
// most 79 characters a line are shown. Then the end-of-file byte and the
// SAUCE record: title "OF-STATS news", author "OF-STATS", the date of
// `generated`, 80 columns and the number of lines.
std::string NewsAnsiBulletin(const RunNews& news, const ClockReading& generated);

}  // namespace ofstats
