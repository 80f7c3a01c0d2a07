#include "history/run_history.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <set>
#include <string_view>
#include <utility>

#include "common/error_stop.h"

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
    {ChangeKind::FirstPlace, "first place"},
    {ChangeKind::RankChanged, "rank changed"},
    {ChangeKind::EnteredTopTen, "entered top ten"},
    {ChangeKind::LeftTopTen, "left top ten"},
    {ChangeKind::PlayerNew, "player new"},
    {ChangeKind::PlayerBack, "player back"},
    {ChangeKind::PlayerGone, "player gone"},
    {ChangeKind::BiggestClimb, "biggest climb"},
    {ChangeKind::BiggestFall, "biggest fall"},
    {ChangeKind::PlayerMoved, "player moved"},
};

// The facts as a run with `options` keeps them: without DETAILED, a hidden
// game's slots hold only what that run's report would show (a DETAILED
// run's names are not carried on).
void ShowAsRunDoes(RunFacts& facts, const RunOptions& options) {
  if (options.Detailed) return;
  for (GameFacts& game : facts.Games) {
    if (game.Visibility != GameVisibility::Hidden) continue;
    for (SlotFacts& slot : game.Slots) slot.Name.reset();
  }
}

// Reads "yyyy-mm-ddThh:mm:ss+hh:mm" as seconds since 1970 UTC.
std::optional<int64_t> InstantOf(std::string_view text) {
  if (text.size() != 25 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
      text[16] != ':' || (text[19] != '+' && text[19] != '-') || text[22] != ':') {
    return std::nullopt;
  }
  auto number = [&](size_t at, size_t length) -> std::optional<int> {
    int value = 0;
    const char* first = text.data() + at;
    const std::from_chars_result read = std::from_chars(first, first + length, value);
    if (read.ec != std::errc{} || read.ptr != first + length) return std::nullopt;
    return value;
  };
  const auto year = number(0, 4), month = number(5, 2), day = number(8, 2);
  const auto hour = number(11, 2), minute = number(14, 2), second = number(17, 2);
  const auto offsetHours = number(20, 2), offsetMinutes = number(23, 2);
  if (!year || !month || !day || !hour || !minute || !second || !offsetHours || !offsetMinutes)
    return std::nullopt;
  // Days since 1970-01-01 of a date of the proleptic Gregorian calendar.
  const int y = *year - (*month <= 2 ? 1 : 0);
  const int era = (y >= 0 ? y : y - 399) / 400;
  const int yearOfEra = y - era * 400;
  const int dayOfYear = (153 * (*month + (*month > 2 ? -3 : 9)) + 2) / 5 + *day - 1;
  const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  const int64_t days = int64_t{era} * 146097 + dayOfEra - 719468;
  const int offset = (*offsetHours * 60 + *offsetMinutes) * (text[19] == '-' ? -1 : 1);
  return days * 86400 + *hour * 3600 + *minute * 60 + *second - int64_t{offset} * 60;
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

void WriteJson(JsonWriter& out, const Change& change) {
  out.BeginObject();
  out.Key("kind");
  out.Text(ChangeKindName(change.Kind));
  out.Key("game");
  out.WholeOrNull(change.Game);
  out.Key("hiddenGame");
  out.Flag(change.HiddenGame);
  out.Key("slot");
  out.WholeOrNull(change.Slot);
  out.Key("player");
  out.OptionalText(change.Player);
  out.Key("winners");
  out.BeginArray();
  for (const std::string& winner : change.Winners) out.Text(winner);
  out.EndArray();
  out.Key("team");
  out.Flag(change.Team);
  out.Key("placeBefore");
  out.WholeOrNull(static_cast<int64_t>(change.PlaceBefore));
  out.Key("placeNow");
  out.WholeOrNull(static_cast<int64_t>(change.PlaceNow));
  out.Key("rankBefore");
  HasRankBefore(change.Kind) ? out.Number(change.RankBefore) : out.Null();
  out.Key("rankNow");
  HasRankNow(change.Kind) ? out.Number(change.RankNow) : out.Null();
  out.EndObject();
}

void ClaimHistory(RunHistory& history, const std::string& gameDirectory,
                  const std::function<std::string()>& newIdentity, const std::string& name) {
  if (history.Empty() || history.Identity.empty()) {
    history.Identity = newIdentity();
    history.GameDirectory = gameDirectory;
    return;
  }
  if (history.GameDirectory != gameDirectory) {
    throw ErrorStop("The history " + name + " was begun in the game directory " +
                    history.GameDirectory + ", not in " + gameDirectory +
                    "; a history tells one board's story. To begin one here, give "
                    "--history another file (or move this one away). Nothing was replaced.");
  }
}

std::set<std::string_view> ListedEarlier(const RunHistory& history) {
  // The oldest run goes when the next one comes beyond kSeriesRuns.
  const size_t first = history.Runs.size() >= kSeriesRuns ? 1 : 0;
  std::set<std::string_view> names;
  for (const PlayerSeries& series : history.Series) {
    for (size_t run = first; run < series.Places.size(); ++run) {
      if (series.Places[run]) {
        names.insert(series.Name);
        break;
      }
    }
  }
  return names;
}

bool ClockReadsEarlier(const std::string& now, const std::string& last) {
  const std::optional<int64_t> nowInstant = InstantOf(now);
  const std::optional<int64_t> lastInstant = InstantOf(last);
  return nowInstant && lastInstant && *nowInstant < *lastInstant;
}

RunHistory AdvanceHistory(RunHistory history, const RunFacts& now, const RunStamp& stamp,
                          const std::vector<Change>& changes, const RunOptions& options) {
  const bool first = history.Empty();
  const std::string lastTime = first ? std::string() : history.Runs.back().Time;
  const size_t runsBefore = history.Runs.size();
  if (first) history.Started = stamp.Time;
  history.LastRun += 1;
  history.Runs.push_back({history.LastRun, stamp.Time});
  const size_t dropped = history.Runs.size() > kSeriesRuns ? history.Runs.size() - kSeriesRuns : 0;
  history.Runs.erase(history.Runs.begin(), history.Runs.begin() + static_cast<long>(dropped));
  // Of the run's facts, what the next run compares and the history
  // keeps: every game, and each player's name, place and rank.
  history.LastFacts.Games = now.Games;
  ShowAsRunDoes(history.LastFacts, options);
  history.LastFacts.Players.clear();
  history.LastFacts.Players.reserve(now.Players.size());
  for (const PlayerFacts& player : now.Players) {
    PlayerFacts& kept = history.LastFacts.Players.emplace_back();
    kept.Place = player.Place;
    kept.Name = player.Name;
    kept.Rank = player.Rank;
  }

  // Each series continued by one entry, in place: the place and rank of
  // this run's table for its players (in its order), none for the others
  // (by name), who are dropped once no run left lists them. Every series
  // is found before any is moved, as the index of names looks into them.
  std::vector<PlayerSeries> before = std::move(history.Series);
  history.Series.clear();
  std::map<std::string_view, size_t> earlier;
  for (size_t at = 0; at < before.size(); ++at) earlier.emplace(before[at].Name, at);
  std::vector<bool> listed(before.size(), false);
  std::set<std::string_view> named;
  std::vector<std::pair<const PlayerFacts*, std::optional<size_t>>> table;
  table.reserve(now.Players.size());
  for (const PlayerFacts& player : now.Players) {
    if (!named.insert(player.Name).second) continue;
    const auto found = earlier.find(player.Name);
    std::optional<size_t> at;
    if (found != earlier.end()) {
      at = found->second;
      listed[found->second] = true;
    }
    table.emplace_back(&player, at);
  }
  std::vector<size_t> absent;
  for (size_t at = 0; at < before.size(); ++at) {
    if (!listed[at]) absent.push_back(at);
  }
  std::sort(absent.begin(), absent.end(),
            [&](size_t a, size_t b) { return before[a].Name < before[b].Name; });
  // The entries of the runs kept, then this run's.
  auto continued = [&](PlayerSeries& series, const PlayerFacts* player) {
    series.Places.resize(runsBefore);
    series.Ranks.resize(runsBefore);
    series.Places.erase(series.Places.begin(), series.Places.begin() + static_cast<long>(dropped));
    series.Ranks.erase(series.Ranks.begin(), series.Ranks.begin() + static_cast<long>(dropped));
    series.Places.push_back(player ? std::optional<size_t>(player->Place) : std::nullopt);
    series.Ranks.push_back(player ? std::optional<float>(player->Rank) : std::nullopt);
  };
  history.Series.reserve(table.size() + absent.size());
  for (const auto& [player, at] : table) {
    PlayerSeries series;
    if (at) {
      series = std::move(before[*at]);
    } else {
      series.Name = player->Name;
    }
    continued(series, player);
    history.Series.push_back(std::move(series));
  }
  for (const size_t at : absent) {
    PlayerSeries& series = before[at];
    continued(series, nullptr);
    if (std::any_of(series.Places.begin(), series.Places.end(),
                    [](const std::optional<size_t>& place) { return place.has_value(); })) {
      history.Series.push_back(std::move(series));
    }
  }

  if (!first && !changes.empty()) {
    NewsRun news;
    news.Run = history.Runs.back();
    if (stamp.ClockBehind) news.ClockBehind = lastTime;
    news.Changes = changes;
    history.News.insert(history.News.begin(), std::move(news));
  }
  if (history.News.size() > kNewsRuns) history.News.resize(kNewsRuns);
  for (NewsRun& entry : history.News) {
    for (Change& change : entry.Changes) Publish(change, options);
  }
  return history;
}

void Publish(Change& change, const RunOptions& options) {
  if (options.Detailed || !change.HiddenGame) return;
  change.Player.reset();
  change.Winners.clear();
}

}  // namespace ofstats
