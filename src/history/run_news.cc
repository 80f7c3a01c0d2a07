#include "history/run_news.h"

#include <algorithm>

namespace ofstats {

RunNews NewsOf(const RunHistory& history, size_t latestCount, const RunOptions& options) {
  RunNews news{history, {}, PublishedChanges(history.Changes, options), std::nullopt};
  latestCount = std::min(latestCount, news.Recent.size());
  news.Latest.assign(news.Recent.begin(), news.Recent.begin() + static_cast<long>(latestCount));
  if (history.RunTimes.size() >= 2)
    news.LastRunTime = history.RunTimes[history.RunTimes.size() - 2];
  return news;
}

RunNews NewsOfRun(const RunHistory& history, const std::vector<Change>& changes,
                  const RunOptions& options) {
  RunNews news = NewsOf(history, 0, options);
  if (!news.LastRunTime) return news;
  std::vector<RecordedChange> latest;
  latest.reserve(changes.size());
  for (const Change& change : changes) latest.push_back({history.RunTimes.back(), change});
  news.Latest = PublishedChanges(latest, options);
  return news;
}

const PlayerSeries* SeriesOf(const RunHistory& history, const std::string& name) {
  for (const PlayerSeries& series : history.Series) {
    if (series.Name == name) return &series;
  }
  return nullptr;
}

Movement MovementOf(const RunHistory& history, const std::string& name) {
  Movement movement;
  const PlayerSeries* series = SeriesOf(history, name);
  if (series == nullptr || series->Places.size() < 2 || !series->Places.back()) return movement;
  const std::optional<size_t>& before = series->Places[series->Places.size() - 2];
  const size_t now = *series->Places.back();
  if (!before) {
    movement.Direction = Movement::Way::New;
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
