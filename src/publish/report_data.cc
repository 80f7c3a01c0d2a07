// The report's data as JSON.
#include <string>

#include "common/version.h"
#include "facts/run_facts_json.h"
#include "publish/news_data.h"
#include "publish/published_report.h"
#include "report/games_table.h"
#include "report/players_table.h"

namespace ofstats {

namespace {

// The version of the data's own layout, which a reader checks before
// anything else; it changes when a member changes its meaning or goes.
constexpr int kDataFormat = 2;

// A row's cells as the report shows them, in UTF-8.
Json ShownCells(const std::vector<std::string>& cells) {
  Json shown = Json::array();
  for (const std::string& cell : cells) shown.push_back(ShownText(cell));
  return shown;
}

}  // namespace

std::string ReportData(const ReportContents& contents) {
  Json data;
  data["format"] = kDataFormat;
  data["version"] = std::string(kVersion);
  data["generated"] = IsoTimeText(contents.Generated);
  data["games"] = Json::array();
  for (const GameFacts& game : contents.Facts.Games) {
    Json entry = ToJson(game);
    entry["cells"] = ShownCells(GameRowCells(game.Number, contents.Games.Rows[game.Number]));
    data["games"].push_back(std::move(entry));
  }
  data["players"] = Json::array();
  for (size_t place = 0; place < contents.Facts.Players.size(); ++place) {
    Json entry = ToJson(contents.Facts.Players[place]);
    const PlayerRecord& record = contents.Roster.Player(contents.RankOrder[place]);
    entry["cells"] = ShownCells(PlayerRowCells(record));
    data["players"].push_back(std::move(entry));
  }
  if (contents.News != nullptr) AddNewsData(*contents.News, data);
  return data.dump(2) + "\n";
}

}  // namespace ofstats
