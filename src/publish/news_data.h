// What the data adds when the runs keep a history: the changes since the
// last run, and each player's movement and series.
#pragma once

#include "facts/run_facts_json.h"
#include "history/run_news.h"

namespace ofstats {

// Adds to the data `data` (its "players" already in place) the member
// "history": {"identity", "run", "lastRun", "clockBehind", "runs",
// "changes", "news"} (the run's changes, and its news in words as the
// bulletin tells them), and to each player
// "movement": {"direction", "places"} and "series": {"places", "ranks"},
// the series' entries standing for the history's runs in order.
void AddNewsData(const RunNews& news, Json& data);

}  // namespace ofstats
