// The report's contents as the web page and the data publish them, beside
// the text report: the run's facts, and the report's cells where they show
// one.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "common/clock.h"
#include "facts/run_facts.h"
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
  const RunFacts& Facts;                 // gathered from the above with the run's options
  // What the history tells after the run; null when no history is kept.
  const RunNews* News = nullptr;
};

// The web page: one HTML5 document in UTF-8, with its style sheet inline and
// nothing taken from elsewhere (no script, font, image or style sheet). It
// shows the facts in full where the report's columns cut them: numbers,
// each game's players by name (a hidden game's as the report shows them),
// headings in words with the report's letters in a legend. Every text from
// a game file or the winners file is HTML-escaped, control bytes as "?".
std::string WebPage(const ReportContents& contents);

// The data, format 2: one JSON document of the games and the players in
// report order (the facts' JSON, with each row's report cells beside it),
// under the format, the program's version and the generation time;
// doc/of-stats.schema.json describes it.
std::string ReportData(const ReportContents& contents);

}  // namespace ofstats
