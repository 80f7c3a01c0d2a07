#include "history/run_history.h"

#include <map>
#include <set>
#include <string_view>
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

// A series of `runs` entries (`earlier`, cut or filled with none to that
// length; none at all when null) without its first `dropped`, then `now`.
template <typename T>
std::vector<T> Continued(const std::vector<T>* earlier, size_t runs, size_t dropped, T now) {
  std::vector<T> series;
  series.reserve(runs - dropped + 1);
  for (size_t run = dropped; run < runs; ++run) {
    series.push_back(earlier != nullptr && run < earlier->size() ? (*earlier)[run] : T{});
  }
  series.push_back(std::move(now));
  return series;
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

  std::map<std::string_view, const PlayerSeries*> earlier;
  for (const PlayerSeries& series : before.Series) earlier.emplace(series.Name, &series);
  std::set<std::string_view> seen;
  after.Series.reserve(now.Players.size());
  for (const PlayerFacts& player : now.Players) {
    if (!seen.insert(player.Name).second) continue;
    const auto found = earlier.find(player.Name);
    const PlayerSeries* was = found == earlier.end() ? nullptr : found->second;
    const size_t runs = before.RunTimes.size();
    PlayerSeries series;
    series.Name = player.Name;
    series.Places =
        Continued(was ? &was->Places : nullptr, runs, dropped, std::optional<size_t>(player.Place));
    series.Ranks =
        Continued(was ? &was->Ranks : nullptr, runs, dropped, std::optional<float>(player.Rank));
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
