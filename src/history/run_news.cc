#include "history/run_news.h"

#include <algorithm>

namespace ofstats {

RunNews NewsOf(const RunHistory& history, const RunStamp& stamp) {
  RunNews news{history, nullptr, std::nullopt, false};
  if (history.Runs.size() >= 2) news.LastRunTime = history.Runs[history.Runs.size() - 2].Time;
  if (!history.News.empty() && history.News.front().Run.Number == history.LastRun &&
      history.LastRun != 0) {
    news.Latest = &history.News.front();
  }
  news.ClockBehind = news.LastRunTime.has_value() && stamp.ClockBehind;
  return news;
}

const PlayerSeries* SeriesOf(const RunHistory& history, const std::string& name) {
  for (const PlayerSeries& series : history.Series) {
    if (series.Name == name) return &series;
  }
  return nullptr;
}

const PlayerSeries* SeriesOf(const RunHistory& history, const std::string& name, size_t place) {
  if (place >= 1 && place <= history.Series.size() && history.Series[place - 1].Name == name) {
    return &history.Series[place - 1];
  }
  return SeriesOf(history, name);
}

Movement MovementOf(const RunHistory& history, const std::string& name) {
  return MovementOf(SeriesOf(history, name));
}

Movement MovementOf(const PlayerSeries* series) {
  Movement movement;
  if (series == nullptr || series->Places.size() < 2 || !series->Places.back()) return movement;
  const std::optional<size_t>& before = series->Places[series->Places.size() - 2];
  const size_t now = *series->Places.back();
  if (!before) {
    const bool listedEarlier = std::any_of(series->Places.begin(), series->Places.end() - 2,
                                           [](const auto& place) { return place.has_value(); });
    movement.Direction = listedEarlier ? Movement::Way::Back : Movement::Way::New;
  } else if (*before > now) {
    movement.Direction = Movement::Way::Up;
    movement.Places = *before - now;
  } else if (*before < now) {
    movement.Direction = Movement::Way::Down;
    movement.Places = now - *before;
  } else {
    movement.Direction = Movement::Way::Same;
  }
  return movement;
}

}  // namespace ofstats
