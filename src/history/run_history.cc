#include "history/run_history.h"

#include <map>
#include <utility>

namespace ofstats {

namespace {

struct KindName {
  ChangeKind Kind;
  std::string_view Name;
};

constexpr KindName kKindNames[] = {
    {ChangeKind::GameOpened, "game opened"},
    {ChangeKind::PlayerJoined, "player joined"},
    {ChangeKind::GameStarted, "game started"},
    {ChangeKind::GameFinished, "game finished"},
    {ChangeKind::PlayerEliminated, "player eliminated"},
    {ChangeKind::GameGone, "game gone"},
    {ChangeKind::PlayerMoved, "player moved"},
    {ChangeKind::PlayerNew, "player new"},
    {ChangeKind::PlayerGone, "player gone"},
};

template <typename T>
Json NullWhenZero(T value) {
  return value == 0 ? Json(nullptr) : Json(value);
}

// Keeps the last `most` items of `items`.
template <typename T>
void KeepLast(std::vector<T>& items, size_t most) {
  if (items.size() > most) items.erase(items.begin(), items.end() - static_cast<long>(most));
}

}  // namespace

std::string_view ChangeKindName(ChangeKind kind) {
  for (const KindName& entry : kKindNames) {
    if (entry.Kind == kind) return entry.Name;
  }
  return "game opened";
}

std::optional<ChangeKind> ChangeKindNamed(std::string_view name) {
  for (const KindName& entry : kKindNames) {
    if (entry.Name == name) return entry.Kind;
  }
  return std::nullopt;
}

Json ToJson(const RecordedChange& recorded) {
  const Change& change = recorded.What;
  Json out;
  out["run"] = recorded.RunTime;
  out["kind"] = ChangeKindName(change.Kind);
  out["game"] = NullWhenZero(change.Game);
  out["hiddenGame"] = change.HiddenGame;
  out["slot"] = NullWhenZero(change.Slot);
  out["player"] = change.Player ? Json(*change.Player) : Json(nullptr);
  out["winners"] = change.Winners;
  out["team"] = change.Team;
  out["placeBefore"] = NullWhenZero(change.PlaceBefore);
  out["placeNow"] = NullWhenZero(change.PlaceNow);
  out["rankBefore"] = HasRankBefore(change.Kind) ? JsonNumber(change.RankBefore) : nullptr;
  out["rankNow"] = HasRankNow(change.Kind) ? JsonNumber(change.RankNow) : nullptr;
  return out;
}

RunHistory AdvanceHistory(const RunHistory& before, const RunFacts& now, const std::string& runTime,
                          const std::vector<Change>& changes) {
  RunHistory after;
  after.Started = before.Empty() ? runTime : before.Started;
  after.RunTimes = before.RunTimes;
  after.RunTimes.push_back(runTime);
  const size_t dropped =
      after.RunTimes.size() > kSeriesRuns ? after.RunTimes.size() - kSeriesRuns : 0;
  KeepLast(after.RunTimes, kSeriesRuns);
  after.LastFacts = now;

  std::map<std::string, const PlayerSeries*> earlier;
  for (const PlayerSeries& series : before.Series) earlier.emplace(series.Name, &series);
  std::map<std::string, bool> seen;
  for (const PlayerFacts& player : now.Players) {
    if (!seen.emplace(player.Name, true).second) continue;
    PlayerSeries series;
    series.Name = player.Name;
    const auto found = earlier.find(player.Name);
    if (found != earlier.end()) {
      series.Places = found->second->Places;
      series.Ranks = found->second->Ranks;
    }
    series.Places.resize(before.RunTimes.size());
    series.Ranks.resize(before.RunTimes.size());
    series.Places.emplace_back(player.Place);
    series.Ranks.emplace_back(player.Rank);
    series.Places.erase(series.Places.begin(), series.Places.begin() + static_cast<long>(dropped));
    series.Ranks.erase(series.Ranks.begin(), series.Ranks.begin() + static_cast<long>(dropped));
    after.Series.push_back(std::move(series));
  }

  if (!before.Empty()) {
    for (const Change& change : changes) after.Changes.push_back({runTime, change});
  }
  for (const RecordedChange& change : before.Changes) {
    if (after.Changes.size() >= kKeptChanges) break;
    after.Changes.push_back(change);
  }
  if (after.Changes.size() > kKeptChanges) after.Changes.resize(kKeptChanges);
  return after;
}

std::vector<RecordedChange> PublishedChanges(const std::vector<RecordedChange>& changes,
                                             const RunOptions& options) {
  std::vector<RecordedChange> published = changes;
  if (options.Detailed) return published;
  for (RecordedChange& change : published) {
    if (!change.What.HiddenGame) continue;
    change.What.Player.reset();
    change.What.Winners.clear();
  }
  return published;
}

}  // namespace ofstats
