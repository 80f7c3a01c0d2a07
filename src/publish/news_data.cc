#include "publish/news_data.h"

#include "publish/change_words.h"

namespace ofstats {

namespace {

const char* DirectionName(Movement::Way direction) {
  switch (direction) {
    case Movement::Way::None:
      break;
    case Movement::Way::Up:
      return "up";
    case Movement::Way::Down:
      return "down";
    case Movement::Way::Same:
      return "same";
    case Movement::Way::New:
      return "new";
    case Movement::Way::Back:
      return "back";
  }
  return nullptr;
}

void WriteMovement(JsonWriter& out, const Movement& movement) {
  out.BeginObject();
  out.Key("direction");
  const char* direction = DirectionName(movement.Direction);
  direction != nullptr ? out.Text(direction) : out.Null();
  out.Key("places");
  const bool moved =
      movement.Direction == Movement::Way::Up || movement.Direction == Movement::Way::Down;
  moved ? out.Whole(static_cast<int64_t>(movement.Places)) : out.Null();
  out.EndObject();
}

void WriteSeries(JsonWriter& out, const PlayerSeries* series) {
  out.BeginObject();
  out.Key("places");
  out.BeginArray();
  if (series != nullptr) {
    for (const std::optional<size_t>& place : series->Places) {
      place ? out.Whole(static_cast<int64_t>(*place)) : out.Null();
    }
  }
  out.EndArray();
  out.Key("ranks");
  out.BeginArray();
  if (series != nullptr) {
    for (const std::optional<float>& rank : series->Ranks) rank ? out.Number(*rank) : out.Null();
  }
  out.EndArray();
  out.EndObject();
}

}  // namespace

void WriteNewsHistory(JsonWriter& out, const RunNews& news) {
  out.BeginObject();
  out.Key("identity");
  out.Text(news.History.Identity);
  out.Key("run");
  out.Whole(static_cast<int64_t>(news.History.LastRun));
  out.Key("lastRun");
  out.OptionalText(news.LastRunTime);
  out.Key("clockBehind");
  out.Flag(news.ClockBehind);
  out.Key("runs");
  out.BeginArray();
  for (const RunMark& run : news.History.Runs) out.Text(run.Time);
  out.EndArray();
  out.Key("changes");
  out.BeginArray();
  if (news.Latest != nullptr) {
    for (const Change& change : news.Latest->Changes) WriteJson(out, change);
  }
  out.EndArray();
  out.Key("news");
  out.BeginArray();
  if (news.Latest != nullptr) {
    for (const std::string& line : NewsLines(news.Latest->Changes)) out.Text(line);
  }
  out.EndArray();
  out.EndObject();
}

void WritePlayerNews(JsonWriter& out, const RunNews& news, const std::string& name, size_t place) {
  const PlayerSeries* series = SeriesOf(news.History, name, place);
  out.Key("movement");
  WriteMovement(out, MovementOf(series));
  out.Key("series");
  WriteSeries(out, series);
}

}  // namespace ofstats
