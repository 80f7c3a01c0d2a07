// What the data adds when the runs keep a history: the changes since the
// last run, and each player's movement and series.
#pragma once

#include <cstddef>
#include <string>

#include "facts/json_writer.h"
#include "history/run_news.h"

namespace ofstats {

// Writes the value of the data's member "history": {"identity", "run",
// "lastRun", "clockBehind", "runs", "changes", "news"} (the run's changes,
// and its news in words as the bulletin tells them).
void WriteNewsHistory(JsonWriter& out, const RunNews& news);

// Writes the members that a player's object of the data adds, for the
// player `name` at `place` in the Players table (from 1):
// "movement": {"direction", "places"} and "series": {"places", "ranks"},
// the series' entries standing for the history's runs in order. Their
// values are written as compact JSON text at once: `out` lays the
// document out compact (indent -1), as the data is.
void WritePlayerNews(JsonWriter& out, const RunNews& news, const std::string& name, size_t place);

}  // namespace ofstats
