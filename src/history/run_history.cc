#include "history/run_history.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <utility>

#include "common/error_stop.h"

namespace ofstats {

namespace {

// What tells a history from any other JSON document.
constexpr std::string_view kHistoryMark = "OF-STATS history";
// The deepest nesting of arrays and objects a history has, with room.
constexpr int kDeepestNesting = 16;
// The most of each list a history holds.
constexpr size_t kMostGames = 50;
constexpr size_t kMostPlayers = 300;
constexpr size_t kMostWinners = 6;
// The longest text a history holds: a name of the longest game file line,
// each byte taking at most three in UTF-8.
constexpr size_t kLongestText = 3 * 4096;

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

std::string_view KindNameOf(ChangeKind kind) {
  for (const KindName& entry : kKindNames) {
    if (entry.Kind == kind) return entry.Name;
  }
  return "game opened";
}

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

Json ToJson(const RecordedChange& recorded) {
  const Change& change = recorded.What;
  Json out;
  out["run"] = recorded.RunTime;
  out["kind"] = KindNameOf(change.Kind);
  out["game"] = NullWhenZero(change.Game);
  out["hiddenGame"] = change.HiddenGame;
  out["slot"] = NullWhenZero(change.Slot);
  out["player"] = change.Player ? Json(*change.Player) : Json(nullptr);
  out["winners"] = change.Winners;
  out["team"] = change.Team;
  out["placeBefore"] = NullWhenZero(change.PlaceBefore);
  out["placeNow"] = NullWhenZero(change.PlaceNow);
  const bool ranked = change.Kind == ChangeKind::PlayerMoved ||
                      change.Kind == ChangeKind::PlayerNew || change.Kind == ChangeKind::PlayerGone;
  out["rankBefore"] =
      ranked && change.Kind != ChangeKind::PlayerNew ? JsonNumber(change.RankBefore) : nullptr;
  out["rankNow"] =
      ranked && change.Kind != ChangeKind::PlayerGone ? JsonNumber(change.RankNow) : nullptr;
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

std::string HistoryText(const RunHistory& history) {
  Json out;
  out["format"] = kHistoryMark;
  out["version"] = kHistoryFormat;
  out["started"] = history.Started;
  out["runs"] = history.RunTimes;
  out["facts"] = ToJson(history.LastFacts);
  out["series"] = Json::array();
  for (const PlayerSeries& series : history.Series) {
    Json entry;
    entry["name"] = series.Name;
    entry["places"] = Json::array();
    for (const std::optional<size_t>& place : series.Places) {
      entry["places"].push_back(place ? Json(*place) : Json(nullptr));
    }
    entry["ranks"] = Json::array();
    for (const std::optional<float>& rank : series.Ranks) {
      entry["ranks"].push_back(rank ? JsonNumber(*rank) : Json(nullptr));
    }
    out["series"].push_back(std::move(entry));
  }
  out["changes"] = Json::array();
  for (const RecordedChange& change : history.Changes) out["changes"].push_back(ToJson(change));
  return out.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n";
}

namespace {

// A history read back: its members looked up by name, in no order.
using Document = nlohmann::json;

// The reading of one history document; each check throws the error stop
// that names the file and the field.
class HistoryReader {
 public:
  explicit HistoryReader(const std::string& name) : name_(name) {}

  [[noreturn]] void Fail(const std::string& why) const {
    throw ErrorStop("The history " + name_ + " cannot be read as a history (" + why +
                    "); it is left as it was.");
  }

  const Document& Member(const Document& object, const char* key) const {
    if (!object.is_object()) Fail("an object is expected where " + std::string(key) + " stands");
    const auto found = object.find(key);
    if (found == object.end()) Fail(std::string(key) + " is missing");
    return *found;
  }

  const Document& Array(const Document& object, const char* key, size_t most) const {
    const Document& value = Member(object, key);
    if (!value.is_array()) Fail(std::string(key) + " is no list");
    if (value.size() > most) Fail(std::string(key) + " holds too many entries");
    return value;
  }

  std::string Text(const Document& value, const char* what) const {
    if (!value.is_string()) Fail(std::string(what) + " is no text");
    std::string text = value.get_ref<const std::string&>();
    if (text.size() > kLongestText) Fail(std::string(what) + " is too long");
    // No control character is ever published, whoever wrote the file.
    for (char& c : text) {
      if (static_cast<unsigned char>(c) < 0x20 || c == '\x7F') c = '?';
    }
    return text;
  }

  std::optional<std::string> OptionalText(const Document& value, const char* what) const {
    if (value.is_null()) return std::nullopt;
    return Text(value, what);
  }

  int64_t Whole(const Document& value, const char* what, int64_t least, int64_t most) const {
    if (!value.is_number_integer()) Fail(std::string(what) + " is no whole number");
    if (value.is_number_unsigned() && value.get<uint64_t>() > static_cast<uint64_t>(most)) {
      Fail(std::string(what) + " is out of range");
    }
    const int64_t number = value.get<int64_t>();
    if (number < least || number > most) Fail(std::string(what) + " is out of range");
    return number;
  }

  // A number of the records; null stands for a value that is no finite
  // number.
  float Number(const Document& value, const char* what) const {
    if (value.is_null()) return std::numeric_limits<float>::quiet_NaN();
    if (!value.is_number()) Fail(std::string(what) + " is no number");
    const double number = value.get<double>();
    if (!std::isfinite(number) || std::fabs(number) > FLT_MAX) {
      Fail(std::string(what) + " is out of range");
    }
    return static_cast<float>(number);
  }

  bool Flag(const Document& value, const char* what) const {
    if (!value.is_boolean()) Fail(std::string(what) + " is no true or false");
    return value.get<bool>();
  }

  StateClass ClassOf(const Document& value) const {
    if (value.is_null()) return StateClass::None;
    const std::string text = Text(value, "a game's class");
    if (text == "needs players") return StateClass::NeedsPlayers;
    if (text == "active") return StateClass::Active;
    if (text == "finished") return StateClass::Finished;
    Fail("a game's class is unknown");
  }

  SlotStatus StatusOf(const Document& value) const {
    const std::string text = Text(value, "a slot's status");
    constexpr std::pair<std::string_view, SlotStatus> kStatuses[] = {
        {"joined", SlotStatus::Joined}, {"leading", SlotStatus::Leading},
        {"losing", SlotStatus::Losing}, {"playing", SlotStatus::Playing},
        {"won", SlotStatus::Won},       {"dead", SlotStatus::Dead}};
    for (const auto& [statusName, status] : kStatuses) {
      if (text == statusName) return status;
    }
    Fail("a slot's status is unknown");
  }

  GameFacts Game(const Document& value) const {
    GameFacts game;
    game.Number = static_cast<int>(Whole(Member(value, "number"), "a game's number", 1, 50));
    game.Visibility = Text(Member(value, "visibility"), "a game's visibility") == "hidden"
                          ? GameVisibility::Hidden
                          : GameVisibility::Known;
    game.Class = ClassOf(Member(value, "class"));
    for (const Document& entry : Array(value, "slots", kSlotCount)) {
      SlotFacts slot;
      slot.Slot = static_cast<int>(Whole(Member(entry, "slot"), "a slot's number", 1, kSlotCount));
      slot.Name = OptionalText(Member(entry, "name"), "a slot's name");
      slot.Initials = OptionalText(Member(entry, "initials"), "a slot's initials");
      slot.Status = StatusOf(Member(entry, "status"));
      game.Slots.push_back(std::move(slot));
    }
    const Document& leader = Member(value, "leader");
    if (!leader.is_null()) {
      game.Leader.Team = Flag(Member(leader, "team"), "a leader's team");
      for (const Document& slot : Array(leader, "slots", kSlotCount)) {
        game.Leader.Slots.push_back(
            static_cast<int>(Whole(slot, "a leader's slot", 1, kSlotCount)));
      }
    }
    return game;
  }

  PlayerFacts Player(const Document& value) const {
    PlayerFacts player;
    player.Place = static_cast<size_t>(Whole(Member(value, "place"), "a player's place", 1, 1000));
    player.Name = Text(Member(value, "name"), "a player's name");
    player.Initials = Text(Member(value, "initials"), "a player's initials");
    player.Rank = Number(Member(value, "rank"), "a player's rank");
    return player;
  }

  ChangeKind KindOf(const Document& value) const {
    const std::string text = Text(value, "a change's kind");
    for (const KindName& entry : kKindNames) {
      if (text == entry.Name) return entry.Kind;
    }
    Fail("a change's kind is unknown");
  }

  int64_t OptionalWhole(const Document& value, const char* what, int64_t most) const {
    return value.is_null() ? 0 : Whole(value, what, 1, most);
  }

  RecordedChange ChangeOf(const Document& value) const {
    RecordedChange recorded;
    recorded.RunTime = Text(Member(value, "run"), "a change's run");
    Change& change = recorded.What;
    change.Kind = KindOf(Member(value, "kind"));
    change.Game = static_cast<int>(OptionalWhole(Member(value, "game"), "a change's game", 50));
    change.HiddenGame = Flag(Member(value, "hiddenGame"), "a change's hiddenGame");
    change.Slot =
        static_cast<int>(OptionalWhole(Member(value, "slot"), "a change's slot", kSlotCount));
    change.Player = OptionalText(Member(value, "player"), "a change's player");
    for (const Document& winner : Array(value, "winners", kMostWinners)) {
      change.Winners.push_back(Text(winner, "a change's winner"));
    }
    change.Team = Flag(Member(value, "team"), "a change's team");
    change.PlaceBefore = static_cast<size_t>(
        OptionalWhole(Member(value, "placeBefore"), "a change's placeBefore", 1000));
    change.PlaceNow =
        static_cast<size_t>(OptionalWhole(Member(value, "placeNow"), "a change's placeNow", 1000));
    const Document& rankBefore = Member(value, "rankBefore");
    const Document& rankNow = Member(value, "rankNow");
    if (!rankBefore.is_null()) change.RankBefore = Number(rankBefore, "a change's rankBefore");
    if (!rankNow.is_null()) change.RankNow = Number(rankNow, "a change's rankNow");
    return recorded;
  }

  PlayerSeries SeriesOf(const Document& value, size_t runs) const {
    PlayerSeries series;
    series.Name = Text(Member(value, "name"), "a series' name");
    const Document& places = Array(value, "places", kSeriesRuns);
    const Document& ranks = Array(value, "ranks", kSeriesRuns);
    if (places.size() != runs || ranks.size() != runs) Fail("a series does not match the runs");
    for (const Document& place : places) {
      series.Places.push_back(place.is_null() ? std::nullopt
                                              : std::optional<size_t>(static_cast<size_t>(
                                                    Whole(place, "a series' place", 1, 1000))));
    }
    for (const Document& rank : ranks) series.Ranks.emplace_back(Number(rank, "a series' rank"));
    return series;
  }

  RunHistory Read(const Document& document) const {
    if (!document.is_object()) Fail("it is no history of OF-STATS");
    const auto format = document.find("format");
    if (format == document.end() || !format->is_string() ||
        format->get_ref<const std::string&>() != kHistoryMark) {
      Fail("it is no history of OF-STATS");
    }
    const int64_t version =
        Whole(Member(document, "version"), "its version", 1, std::numeric_limits<int64_t>::max());
    if (version > kHistoryFormat) {
      Fail("it is of a newer format, " + std::to_string(version) + ", than this OF-STATS reads");
    }
    RunHistory history;
    history.Started = Text(Member(document, "started"), "started");
    for (const Document& run : Array(document, "runs", kSeriesRuns)) {
      history.RunTimes.push_back(Text(run, "a run's time"));
    }
    if (history.RunTimes.empty()) Fail("it holds no run");
    const Document& facts = Member(document, "facts");
    for (const Document& game : Array(facts, "games", kMostGames)) {
      history.LastFacts.Games.push_back(Game(game));
    }
    for (const Document& player : Array(facts, "players", kMostPlayers)) {
      history.LastFacts.Players.push_back(Player(player));
    }
    for (const Document& series : Array(document, "series", kMostPlayers)) {
      history.Series.push_back(SeriesOf(series, history.RunTimes.size()));
    }
    for (const Document& change : Array(document, "changes", kKeptChanges)) {
      history.Changes.push_back(ChangeOf(change));
    }
    return history;
  }

 private:
  const std::string& name_;
};

// The deepest nesting of arrays and objects in `bytes`, strings skipped;
// it stops counting beyond `most`.
int NestingDepth(std::string_view bytes, int most) {
  int depth = 0;
  int deepest = 0;
  bool inString = false;
  for (size_t i = 0; i < bytes.size() && deepest <= most; ++i) {
    const char c = bytes[i];
    if (inString) {
      if (c == '\\') {
        ++i;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > deepest) deepest = depth;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return deepest;
}

}  // namespace

RunHistory ReadHistory(std::string_view bytes, const std::string& name) {
  const HistoryReader reader(name);
  if (bytes.size() > kLongestHistory) reader.Fail("it is larger than a history can be");
  if (NestingDepth(bytes, kDeepestNesting) > kDeepestNesting)
    reader.Fail("it is no history of OF-STATS");
  try {
    const Document document = Document::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (document.is_discarded()) reader.Fail("it is damaged or cut short: no whole JSON document");
    return reader.Read(document);
  } catch (const Document::exception&) {
    reader.Fail("it is damaged");
  }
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
