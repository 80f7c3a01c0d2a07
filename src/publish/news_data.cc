#include "publish/news_data.h"

#include "publish/change_words.h"

namespace ofstats {

namespace {

Json MovementJson(const Movement& movement) {
  Json out;
  switch (movement.Direction) {
    case Movement::Way::None:
      out["direction"] = nullptr;
      break;
    case Movement::Way::Up:
      out["direction"] = "up";
      break;
    case Movement::Way::Down:
      out["direction"] = "down";
      break;
    case Movement::Way::Same:
      out["direction"] = "same";
      break;
    case Movement::Way::New:
      out["direction"] = "new";
      break;
    case Movement::Way::Back:
      out["direction"] = "back";
      break;
  }
  const bool moved =
      movement.Direction == Movement::Way::Up || movement.Direction == Movement::Way::Down;
  out["places"] = moved ? Json(movement.Places) : Json(nullptr);
  return out;
}

Json SeriesJson(const PlayerSeries* series) {
  Json out;
  out["places"] = Json::array();
  out["ranks"] = Json::array();
  if (series == nullptr) return out;
  for (const std::optional<size_t>& place : series->Places) {
    out["places"].push_back(place ? Json(*place) : Json(nullptr));
  }
  for (const std::optional<float>& rank : series->Ranks) {
    out["ranks"].push_back(rank ? JsonNumber(*rank) : Json(nullptr));
  }
  return out;
}

}  // namespace

void AddNewsData(const RunNews& news, Json& data) {
  Json history;
  history["identity"] = news.History.Identity;
  history["run"] = news.History.LastRun;
  history["lastRun"] = news.LastRunTime ? Json(*news.LastRunTime) : Json(nullptr);
  history["clockBehind"] = news.ClockBehind;
  history["runs"] = Json::array();
  for (const RunMark& run : news.History.Runs) history["runs"].push_back(run.Time);
  history["changes"] = Json::array();
  if (news.Latest != nullptr) {
    for (const Change& change : news.Latest->Changes) history["changes"].push_back(ToJson(change));
  }
  history["news"] = Json::array();
  if (news.Latest != nullptr) {
    for (const std::string& line : NewsLines(news.Latest->Changes)) history["news"].push_back(line);
  }
  data["history"] = std::move(history);
  for (Json& player : data["players"]) {
    const std::string& name = player["name"].get_ref<const std::string&>();
    player["movement"] = MovementJson(MovementOf(news.History, name));
    player["series"] = SeriesJson(SeriesOf(news.History, name));
  }
}

}  // namespace ofstats
