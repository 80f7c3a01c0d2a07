// A change in words, as the page, the feed and the bulletin tell it.
#pragma once

#include <string>

#include "history/run_changes.h"

namespace ofstats {

// One sentence in UTF-8, names as the change holds them: "Ann joined game
// 5.", "Game 7 finished: Ann won.", "Bob moved up from place 5 to place 3.".
std::string ChangeWords(const Change& change);

// A run's time (ISO 8601, "2026-12-24T04:30:00+01:00") as the report writes
// a date and time: "12-24-2026 at 04:30:00"; any other text as it is.
std::string RunTimeWords(const std::string& isoTime);

}  // namespace ofstats
