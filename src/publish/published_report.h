// The report's contents as the web page and the data publish them, beside
// the text report: the same cells, in the same order.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "common/clock.h"
#include "games/game_records.h"
#include "history/run_news.h"
#include "standings/player_roster.h"

namespace ofstats {

// What the report was made of, once the players are ranked.
struct ReportContents {
  const GameTable& Games;
  const PlayerRoster& Roster;
  const std::vector<size_t>& RankOrder;  // roster positions, from 1
  ClockReading Generated;                // the report's "Generated on" reading
  // What the history tells after the run; null when no history is kept.
  const RunNews* News = nullptr;
};

// The web page: one HTML5 document in UTF-8, with its style sheet inline and
// nothing taken from elsewhere (no script, font, image or style sheet). Its
// tables hold the report's cell texts (code page 437 decoded, control bytes
// as "?"), each HTML-escaped.
std::string WebPage(const ReportContents& contents);

// The data: one JSON document of the games and the players in report order,
// numbers as JSON numbers, texts in UTF-8 (code page 437 decoded) with their
// control bytes escaped; doc/of-stats.schema.json describes it.
std::string ReportData(const ReportContents& contents);

}  // namespace ofstats
