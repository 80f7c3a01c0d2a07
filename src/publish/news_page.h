// What the web page adds when the runs keep a history: a section of the
// changes since the last run at its top, and beside each player's name a
// mark of the movement and a line of the place over the history's runs.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "history/run_news.h"
#include "publish/text_room.h"

namespace ofstats {

// The style sheet's rules for the additions, to follow the page's own.
std::string_view NewsStyle();

// <section id="news">: "Since <the last run's date and time>" and the
// run's changes, or that there is none, or that the history begins.
std::string NewsSection(const RunNews& news);

// For the player `name`'s cell: the movement since the last run ("▲ 2",
// "▼ 1", "new"; nothing when the place is the same or there is no earlier
// run) and an inline SVG line of the place over the history's runs, its
// <title> giving the values.
std::string PlayerTrend(const RunHistory& history, const std::string& name);

// About what PlayerTrend takes for a series of `runs` runs.
constexpr size_t PlayerTrendBytes(size_t runs) { return 512 + 12 * runs; }

// The same put into `out`, for the player at `place` (from 1) in the
// Players table, whose series is looked for there first (0: anywhere).
void PutPlayerTrend(TextRoom& out, const RunHistory& history, const std::string& name,
                    size_t place);

}  // namespace ofstats
