#include "history/run_history.h"

#include <algorithm>
#include <charconv>
#include <map>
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

std::set<std::string> ListedEarlier(const RunHistory& history) {
  // The oldest run goes when the next one comes beyond kSeriesRuns.
  const size_t first = history.Runs.size() >= kSeriesRuns ? 1 : 0;
  std::set<std::string> names;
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

RunHistory AdvanceHistory(const RunHistory& before, const RunFacts& now, const RunStamp& stamp,
                          const std::vector<Change>& changes, const RunOptions& options) {
  RunHistory after;
  after.Identity = before.Identity;
  after.GameDirectory = before.GameDirectory;
  after.Started = before.Empty() ? stamp.Time : before.Started;
  after.LastRun = before.LastRun + 1;
  after.Runs = before.Runs;
  after.Runs.push_back({after.LastRun, stamp.Time});
  const size_t dropped = after.Runs.size() > kSeriesRuns ? after.Runs.size() - kSeriesRuns : 0;
  after.Runs.erase(after.Runs.begin(), after.Runs.begin() + static_cast<long>(dropped));
  after.LastFacts = now;
  ShowAsRunDoes(after.LastFacts, options);

  // Each series continued by one entry: the place and rank of this run's
  // table for its players (in its order), none for the others (by name),
  // who are dropped once no run left lists them.
  const size_t runs = after.Runs.size();
  std::map<std::string_view, const PlayerSeries*> earlier;
  for (const PlayerSeries& series : before.Series) earlier.emplace(series.Name, &series);
  auto continued = [&](const PlayerSeries* was, const std::string& name,
                       const PlayerFacts* player) {
    PlayerSeries series;
    series.Name = name;
    series.Places.reserve(runs);
    series.Ranks.reserve(runs);
    for (size_t run = dropped; run < before.Runs.size(); ++run) {
      const bool known = was != nullptr && run < was->Places.size() && run < was->Ranks.size();
      series.Places.push_back(known ? was->Places[run] : std::nullopt);
      series.Ranks.push_back(known ? was->Ranks[run] : std::nullopt);
    }
    series.Places.push_back(player ? std::optional<size_t>(player->Place) : std::nullopt);
    series.Ranks.push_back(player ? std::optional<float>(player->Rank) : std::nullopt);
    return series;
  };
  std::map<std::string_view, bool> listed;
  after.Series.reserve(before.Series.size() + now.Players.size());
  for (const PlayerFacts& player : now.Players) {
    if (!listed.emplace(player.Name, true).second) continue;
    const auto found = earlier.find(player.Name);
    after.Series.push_back(
        continued(found == earlier.end() ? nullptr : found->second, player.Name, &player));
  }
  std::vector<const PlayerSeries*> absent;
  for (const PlayerSeries& series : before.Series) {
    if (listed.count(series.Name) == 0) absent.push_back(&series);
  }
  std::sort(absent.begin(), absent.end(),
            [](const PlayerSeries* a, const PlayerSeries* b) { return a->Name < b->Name; });
  for (const PlayerSeries* was : absent) {
    PlayerSeries series = continued(was, was->Name, nullptr);
    if (std::any_of(series.Places.begin(), series.Places.end(),
                    [](const std::optional<size_t>& place) { return place.has_value(); })) {
      after.Series.push_back(std::move(series));
    }
  }

  if (!before.Empty() && !changes.empty()) {
    NewsRun news;
    news.Run = after.Runs.back();
    if (stamp.ClockBehind && !before.Runs.empty()) news.ClockBehind = before.Runs.back().Time;
    news.Changes = changes;
    after.News.push_back(std::move(news));
  }
  for (const NewsRun& entry : before.News) {
    if (after.News.size() >= kNewsRuns) break;
    after.News.push_back(entry);
  }
  for (NewsRun& entry : after.News) {
    for (Change& change : entry.Changes) change = PublishedChange(change, options);
  }
  return after;
}

Change PublishedChange(const Change& change, const RunOptions& options) {
  Change published = change;
  if (options.Detailed || !change.HiddenGame) return published;
  published.Player.reset();
  published.Winners.clear();
  return published;
}

}  // namespace ofstats
