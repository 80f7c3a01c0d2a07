// The history's file as text: written member by member into one string,
// read through a fast JSON reader's events into a flat list of values that
// the reader walks once, without building a document.
#include <rapidjson/reader.h>

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

#include "common/error_stop.h"
#include "facts/json_writer.h"
#include "history/run_history.h"

namespace ofstats {

namespace {

// What tells a history from any other JSON document.
constexpr std::string_view kHistoryMark = "OF-STATS history";
// The deepest nesting of arrays and objects a history has, with room.
constexpr int kDeepestNesting = 16;
// The most values (texts, numbers, brackets) a history holds, with room:
// the series of every player of 30 runs, 50 games of six slots, and the
// news of 50 runs, each of which may tell of every game and player.
constexpr size_t kMostValues = 1u << 21;
// The most of each list a history holds.
constexpr size_t kMostGames = 50;
constexpr size_t kMostSeries = 300 * kSeriesRuns;
constexpr size_t kMostWinners = 6;
constexpr size_t kMostChangesOfRun = 4096;
// The changes a history of the first format kept.
constexpr size_t kFirstFormatChanges = 100;
// The longest text a history holds: a name of the longest game file line,
// each byte taking at most three in UTF-8.
constexpr size_t kLongestText = 3 * 4096;

[[noreturn]] void FailReading(const std::string& name, const std::string& why) {
  throw ErrorStop("The history " + name + " cannot be read as a history (" + why +
                  "); it is left as it was.");
}

// A game as the next run compares it: [number, hidden, class, slots], each
// slot [slot, name, status].
void WriteGame(JsonWriter& out, const GameFacts& game) {
  out.BeginArray();
  out.Whole(game.Number);
  out.Flag(game.Visibility == GameVisibility::Hidden);
  const char* className = ClassName(game.Class);
  className != nullptr ? out.Text(className) : out.Null();
  out.BeginArray();
  for (const SlotFacts& slot : game.Slots) {
    out.BeginArray();
    out.Whole(slot.Slot);
    out.OptionalText(slot.Name);
    out.Text(StatusName(slot.Status));
    out.EndArray();
  }
  out.EndArray();
  out.EndArray();
}

// The most bytes one entry of a series takes: the digits of a float as
// the JSON library writes them, or of a place.
constexpr size_t kLongestEntry = kLongestJsonNumber;

// One JSON text of the entries of a series, a space between two: "-" where
// there is none, else what `write(at, entry)` writes at `at` (at most
// kLongestEntry bytes), returning where it ended. Its bytes (digits, signs,
// points, letters of an exponent, spaces and "-") need no escape.
// `entries` is room to make it in.
template <typename Entry, typename Write>
std::string_view SeriesText(const std::vector<std::optional<Entry>>& series, std::string& entries,
                            Write&& write) {
  entries.resize(2 + series.size() * (kLongestEntry + 1));
  char* at = entries.data();
  *at++ = '"';
  for (size_t run = 0; run < series.size(); ++run) {
    if (run > 0) *at++ = ' ';
    if (series[run]) {
      at = write(at, *series[run]);
    } else {
      *at++ = '-';
    }
  }
  *at++ = '"';
  return std::string_view(entries.data(), static_cast<size_t>(at - entries.data()));
}

// [name, places, ranks], the places and the ranks each a text of one entry
// a run (as SeriesText makes it), the number as the JSON library writes it.
// (As texts they read several times faster than as lists of numbers.)
// `entries` is room to make each text in.
void WriteSeries(JsonWriter& out, const PlayerSeries& series, std::string& entries) {
  out.BeginArray();
  out.Text(series.Name);
  out.Raw(SeriesText(series.Places, entries, [](char* at, size_t place) {
    return std::to_chars(at, at + kLongestEntry, place).ptr;
  }));
  out.Raw(SeriesText(series.Ranks, entries, [](char* at, float rank) {
    // A rank that is no finite number is written as none.
    if (!std::isfinite(rank)) {
      *at = '-';
      return at + 1;
    }
    return WriteJsonNumber(at, rank);
  }));
  out.EndArray();
}

// [kind, game, hiddenGame, slot, player, winners, team, placeBefore,
//  placeNow, rankBefore, rankNow]: the values of WriteJson, in its order.
void WriteChange(JsonWriter& out, const Change& change) {
  out.BeginArray();
  out.Text(ChangeKindName(change.Kind));
  out.WholeOrNull(change.Game);
  out.Flag(change.HiddenGame);
  out.WholeOrNull(change.Slot);
  out.OptionalText(change.Player);
  out.BeginArray();
  for (const std::string& winner : change.Winners) out.Text(winner);
  out.EndArray();
  out.Flag(change.Team);
  out.WholeOrNull(static_cast<int64_t>(change.PlaceBefore));
  out.WholeOrNull(static_cast<int64_t>(change.PlaceNow));
  HasRankBefore(change.Kind) ? out.Number(change.RankBefore) : out.Null();
  HasRankNow(change.Kind) ? out.Number(change.RankNow) : out.Null();
  out.EndArray();
}

// [number, time, clockBehind, carriedId, changes]: clockBehind the time of
// the run before when the clock read earlier, carriedId the feed id of an
// entry of the first format; null where there is none.
void WriteNews(JsonWriter& out, const NewsRun& news) {
  out.BeginArray();
  out.Whole(static_cast<int64_t>(news.Run.Number));
  out.Text(news.Run.Time);
  out.OptionalText(news.ClockBehind);
  news.CarriedId.empty() ? out.Null() : out.Text(news.CarriedId);
  out.BeginArray();
  for (const Change& change : news.Changes) WriteChange(out, change);
  out.EndArray();
  out.EndArray();
}

}  // namespace

std::string HistoryText(const RunHistory& history) {
  std::string text;
  text.reserve(1u << 18);
  // Compact, with the JSON library's escaping (a text that is no UTF-8
  // written with U+FFFD) and its digits of numbers.
  JsonWriter out(text, -1, true);
  out.BeginObject();
  out.Key("format");
  out.Text(kHistoryMark);
  out.Key("version");
  out.Whole(kHistoryFormat);
  out.Key("identity");
  out.Text(history.Identity);
  out.Key("directory");
  out.Text(history.GameDirectory);
  out.Key("started");
  out.Text(history.Started);
  out.Key("lastRun");
  out.Whole(static_cast<int64_t>(history.LastRun));
  out.Key("runs");
  out.BeginArray();
  for (const RunMark& run : history.Runs) {
    out.BeginArray();
    out.Whole(static_cast<int64_t>(run.Number));
    out.Text(run.Time);
    out.EndArray();
  }
  out.EndArray();
  out.Key("games");
  out.BeginArray();
  for (const GameFacts& game : history.LastFacts.Games) WriteGame(out, game);
  out.EndArray();
  out.Key("series");
  out.BeginArray();
  std::string entries;
  for (const PlayerSeries& series : history.Series) WriteSeries(out, series, entries);
  out.EndArray();
  out.Key("news");
  out.BeginArray();
  for (const NewsRun& news : history.News) WriteNews(out, news);
  out.EndArray();
  out.EndObject();
  text += '\n';
  return text;
}

namespace {

// One value of a history document as the JSON reader reports it, in the
// document's order: 8 bytes, so that the list of a history's values
// touches little memory. A text, a key and a number are kept as where they
// stand in the history's bytes; a number is read when it is asked for.
struct Value {
  enum class Type : uint8_t {
    Null,
    False,
    True,
    Number,
    Text,
    Key,
    BeginObject,
    EndObject,
    BeginArray,
    EndArray
  };

  Value(Type kind, uint32_t at, uint32_t size) : KindAndSize(Pack(kind, size)), At(at) {}

  Type Kind() const { return static_cast<Type>(KindAndSize >> kSizeBits); }
  // The bytes of a text, a key or a number (at most kMostSize).
  uint32_t Size() const { return KindAndSize & kMostSize; }

  static constexpr unsigned kSizeBits = 28;
  static constexpr uint32_t kMostSize = (uint32_t{1} << kSizeBits) - 1;

  uint32_t KindAndSize;
  uint32_t At;

 private:
  static uint32_t Pack(Type kind, uint32_t size) {
    return static_cast<uint32_t>(kind) << kSizeBits | std::min(size, kMostSize);
  }
};

struct ValueList {
  std::vector<Value> Values;
  // The history's bytes, each text decoded where it stood.
  std::string_view Texts;
  bool TooDeep = false;
  bool TooMany = false;
};

// Takes the JSON reader's events down into a ValueList, stopping beyond
// kDeepestNesting or beyond kMostValues. The texts are read in place (the
// reader decodes each in the bytes that held it) and the numbers are
// given as their digits, so a value keeps only where it stands.
class ValueListBuilder {
 public:
  ValueListBuilder(ValueList& list, const char* base) : list_(list), base_(base) {}

  bool Null() { return Add(Value::Type::Null); }
  bool Bool(bool flag) { return Add(flag ? Value::Type::True : Value::Type::False); }
  // Never called: every number comes as its digits (RawNumber).
  bool Int(int) { return false; }
  bool Uint(unsigned) { return false; }
  bool Int64(int64_t) { return false; }
  bool Uint64(uint64_t) { return false; }
  bool Double(double) { return false; }
  bool RawNumber(const char* digits, rapidjson::SizeType size, bool) {
    return AddAt(Value::Type::Number, digits, size);
  }
  bool String(const char* text, rapidjson::SizeType size, bool) {
    return AddAt(Value::Type::Text, text, size);
  }
  bool Key(const char* text, rapidjson::SizeType size, bool) {
    return AddAt(Value::Type::Key, text, size);
  }
  bool StartObject() { return Open(Value::Type::BeginObject); }
  bool EndObject(rapidjson::SizeType) { return Close(Value::Type::EndObject); }
  bool StartArray() { return Open(Value::Type::BeginArray); }
  bool EndArray(rapidjson::SizeType) { return Close(Value::Type::EndArray); }

 private:
  bool Add(Value::Type kind, uint32_t at = 0, uint32_t size = 0) {
    if (list_.Values.size() >= kMostValues) {
      list_.TooMany = true;
      return false;
    }
    list_.Values.emplace_back(kind, at, size);
    return true;
  }
  bool AddAt(Value::Type kind, const char* first, rapidjson::SizeType size) {
    return Add(kind, static_cast<uint32_t>(first - base_), size);
  }
  bool Open(Value::Type kind) {
    if (++depth_ > kDeepestNesting) {
      list_.TooDeep = true;
      return false;
    }
    return Add(kind);
  }
  bool Close(Value::Type kind) {
    --depth_;
    return Add(kind);
  }

  ValueList& list_;
  const char* base_;
  int depth_ = 0;
};

// The bytes the reader may look at beyond a document's end.
constexpr size_t kLookAhead = kHistoryReadingRoom;

// Bytes of the reader's UTF-8 check that discard what it reads.
struct NoBytes {
  void Put(char) {}
};

// Whether the bytes from `first` to `last` are UTF-8 throughout: ASCII
// passed over at once, every other character checked by the JSON reader's
// own rules (which refuse overlong forms and surrogates). The check may
// look at three bytes beyond `last`, which must be NULs: a character cut
// short there fails.
bool IsUtf8(const char* first, const char* last) {
  NoBytes none;
  for (const char* at = first;;) {
    at = std::find_if(at, last, [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    if (at == last) return true;
    rapidjson::StringStream character(at);
    if (!rapidjson::UTF8<>::Validate(character, none)) return false;
    at += character.Tell();
    if (at > last) return false;
  }
}

// Whether `number` is one that a float holds: finite, and nearer the
// largest float than the next power of two beyond it (half the largest
// float's last unit above it), so that it rounds to a finite float: the
// largest float's shortest digits, 3.4028235e38, stand a little above it.
bool IsFloat(double number) {
  constexpr double kBeyondFloats = static_cast<double>(FLT_MAX) + 0x1p103;
  return std::isfinite(number) && std::fabs(number) < kBeyondFloats;
}

// The text with every byte but letters, digits and "-._~:+" percent-encoded,
// as the first format's feed ids wrote a part of a tag URI.
std::string UriPart(const std::string& text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    const bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                       (byte >= '0' && byte <= '9') || c == '-' || c == '.' || c == '_' ||
                       c == '~' || c == ':' || c == '+';
    if (plain) {
      out += c;
    } else {
      out += '%';
      out += kHex[byte >> 4];
      out += kHex[byte & 0xF];
    }
  }
  return out;
}

// The word of a change's kind in a feed id of the first format.
const char* FirstFormatToken(ChangeKind kind) {
  switch (kind) {
    case ChangeKind::GameOpened:
      return "opened";
    case ChangeKind::PlayerJoined:
      return "joined";
    case ChangeKind::GameStarted:
      return "started";
    case ChangeKind::GameFinished:
      return "finished";
    case ChangeKind::PlayerEliminated:
      return "eliminated";
    case ChangeKind::GameGone:
      return "gone";
    case ChangeKind::PlayerMoved:
      return "moved";
    case ChangeKind::PlayerNew:
      return "new";
    case ChangeKind::PlayerGone:
      return "left";
    default:
      break;
  }
  return "change";
}

// The id under which the first format's feed published a change: made of
// the history's start, the run's time and the change (its game and slot,
// or its player).
std::string FirstFormatEntryId(const std::string& started, const std::string& runTime,
                               const Change& change) {
  std::string id = "tag:of-stats.invalid,2026:history/" + UriPart(started) + "/" +
                   UriPart(runTime) + "/" + FirstFormatToken(change.Kind);
  if (change.Game != 0) {
    id += "/game-" + std::to_string(change.Game);
    if (change.Slot != 0) id += "/slot-" + std::to_string(change.Slot);
  } else {
    id += "/player-" + UriPart(change.Player.value_or(""));
  }
  return id;
}

// The reading of one history's values, front to back; each check throws
// the error stop that names the file and the field.
class HistoryReader {
 public:
  HistoryReader(const std::string& name, const ValueList& list) : name_(name), list_(list) {}

  [[noreturn]] void Fail(const std::string& why) const { FailReading(name_, why); }

  RunHistory Read() {
    if (Peek().Kind() != Value::Type::BeginObject) Fail("it is no history of OF-STATS");
    const int format = CheckFormat();
    RunHistory history;
    const std::vector<std::string_view> required =
        format == 1 ? std::vector<std::string_view>{"started", "runs", "games", "series", "changes"}
                    : std::vector<std::string_view>{"identity", "directory", "started", "lastRun",
                                                    "runs",     "games",     "series",  "news"};
    std::vector<bool> seen(required.size(), false);
    std::vector<std::string> firstRunTimes;
    std::vector<std::pair<std::string, Change>> firstChanges;
    ++at_;
    while (Peek().Kind() != Value::Type::EndObject) {
      const std::string_view key = TextOf(Take());
      const auto member = std::find(required.begin(), required.end(), key);
      if (member != required.end()) {
        const size_t index = static_cast<size_t>(member - required.begin());
        if (seen[index]) Fail(std::string(key) + " is given twice");
        seen[index] = true;
      }
      if (member == required.end()) {
        Skip();
      } else if (key == "identity") {
        history.Identity = Text("identity");
        if (!IsIdentity(history.Identity)) Fail("identity is no UUID");
      } else if (key == "directory") {
        history.GameDirectory = Text("directory");
      } else if (key == "started") {
        history.Started = Text("started");
      } else if (key == "lastRun") {
        history.LastRun = static_cast<uint64_t>(Whole("lastRun", 1, kLastRunNumber));
      } else if (key == "runs" && format == 1) {
        ForEach("runs", kSeriesRuns, [&] { firstRunTimes.push_back(Text("a run's time")); });
      } else if (key == "runs") {
        ForEach("runs", kSeriesRuns, [&] { history.Runs.push_back(Run()); });
      } else if (key == "games") {
        ForEach("games", kMostGames, [&] { history.LastFacts.Games.push_back(Game()); });
      } else if (key == "series") {
        ForEach("series", kMostSeries, [&] { history.Series.push_back(Series()); });
      } else if (key == "changes") {
        ForEach("changes", kFirstFormatChanges,
                [&] { firstChanges.push_back(FirstFormatChange()); });
      } else if (key == "news") {
        ForEach("news", kNewsRuns, [&] { history.News.push_back(News()); });
      }
    }
    for (size_t index = 0; index < required.size(); ++index) {
      if (!seen[index]) Fail(std::string(required[index]) + " is missing");
    }
    if (format == 1) CarryOnFirstFormat(history, firstRunTimes, firstChanges);
    if (history.Runs.empty()) Fail("it holds no run");
    for (size_t run = 1; run < history.Runs.size(); ++run) {
      if (history.Runs[run].Number <= history.Runs[run - 1].Number)
        Fail("its runs are not in the order of their numbers");
    }
    if (history.Runs.back().Number != history.LastRun) Fail("lastRun is not its last run");
    for (const PlayerSeries& series : history.Series) {
      if (series.Places.size() != history.Runs.size() ||
          series.Ranks.size() != history.Runs.size()) {
        Fail("a series does not match the runs");
      }
      if (!series.Places.back()) continue;
      // The last run's Players table is its series' last places and ranks.
      PlayerFacts player;
      player.Name = series.Name;
      player.Place = *series.Places.back();
      player.Rank = series.Ranks.back().value_or(std::numeric_limits<float>::quiet_NaN());
      history.LastFacts.Players.push_back(std::move(player));
    }
    // The series stand in the last run's order first, so this is seldom
    // more than a look.
    const auto byPlace = [](const PlayerFacts& a, const PlayerFacts& b) {
      return a.Place < b.Place;
    };
    std::vector<PlayerFacts>& players = history.LastFacts.Players;
    if (!std::is_sorted(players.begin(), players.end(), byPlace)) {
      std::stable_sort(players.begin(), players.end(), byPlace);
    }
    return history;
  }

 private:
  // The highest run number a history may reach: far beyond any board's
  // runs, and exact in every reader's numbers.
  static constexpr int64_t kLastRunNumber = int64_t{1} << 52;

  const Value& Peek() const { return list_.Values[at_]; }
  const Value& Take() { return list_.Values[at_++]; }
  std::string_view TextOf(const Value& value) const {
    return list_.Texts.substr(value.At, value.Size());
  }

  // "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx" in lower-case hexadecimal digits.
  static bool IsIdentity(std::string_view text) {
    if (text.size() != 36) return false;
    for (size_t at = 0; at < text.size(); ++at) {
      const char c = text[at];
      const bool dash = at == 8 || at == 13 || at == 18 || at == 23;
      if (dash ? c != '-' : !((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
  }

  // The format's mark and its version, wherever they stand in the
  // outermost object; at_ is left where it was. Returns the version.
  int CheckFormat() {
    const size_t start = at_;
    const Value* format = nullptr;
    const Value* version = nullptr;
    ++at_;
    while (Peek().Kind() != Value::Type::EndObject) {
      const std::string_view key = TextOf(Take());
      if (key == "format") format = &Peek();
      if (key == "version") version = &Peek();
      Skip();
    }
    if (format == nullptr || format->Kind() != Value::Type::Text ||
        TextOf(*format) != kHistoryMark) {
      Fail("it is no history of OF-STATS");
    }
    if (version == nullptr) Fail("version is missing");
    at_ = static_cast<size_t>(version - list_.Values.data());
    const int64_t number = Whole("its version", 1, std::numeric_limits<int64_t>::max());
    if (number > kHistoryFormat) {
      Fail("it is of a newer format, " + std::to_string(number) + ", than this OF-STATS reads");
    }
    at_ = start;
    return static_cast<int>(number);
  }

  // A history of the first format carried on: its runs numbered from 1,
  // each of its changes a news entry of its own under the feed id it was
  // published with (the newest first, as many as the feed shows).
  void CarryOnFirstFormat(RunHistory& history, const std::vector<std::string>& runTimes,
                          const std::vector<std::pair<std::string, Change>>& changes) const {
    for (const std::string& time : runTimes) {
      history.Runs.push_back({history.Runs.size() + 1, time});
    }
    history.LastRun = history.Runs.size();
    for (const auto& [time, change] : changes) {
      if (history.News.size() == kNewsRuns) break;
      NewsRun news;
      news.Run = {0, time};
      news.CarriedId = FirstFormatEntryId(history.Started, time, change);
      news.Changes.push_back(change);
      history.News.push_back(std::move(news));
    }
  }

  // Steps over one value, with all it holds.
  void Skip() {
    int depth = 0;
    do {
      const Value::Type kind = Take().Kind();
      if (kind == Value::Type::BeginObject || kind == Value::Type::BeginArray) ++depth;
      if (kind == Value::Type::EndObject || kind == Value::Type::EndArray) --depth;
    } while (depth > 0);
  }

  void Begin(const char* what) {
    if (Take().Kind() != Value::Type::BeginArray) Fail(std::string(what) + " is no list");
  }
  void End(const char* what) {
    if (Take().Kind() != Value::Type::EndArray) Fail(std::string(what) + " holds too many entries");
  }

  // Reads each entry of the list `what` with `read`.
  template <typename Read>
  void ForEach(const char* what, size_t most, Read&& read) {
    Begin(what);
    for (size_t count = 0; Peek().Kind() != Value::Type::EndArray; ++count) {
      if (count == most) Fail(std::string(what) + " holds too many entries");
      read();
    }
    ++at_;
  }

  bool IsNull() const { return Peek().Kind() == Value::Type::Null; }

  std::string Text(const char* what) {
    const Value& value = Take();
    if (value.Kind() != Value::Type::Text) Fail(std::string(what) + " is no text");
    if (value.Size() > kLongestText) Fail(std::string(what) + " is too long");
    std::string text(TextOf(value));
    // No control character is ever published, whoever wrote the file.
    for (char& c : text) {
      if (static_cast<unsigned char>(c) < 0x20 || c == '\x7F') c = '?';
    }
    return text;
  }

  // A text as the file holds it, control characters and all.
  std::string_view TextView(const char* what) {
    const Value& value = Take();
    if (value.Kind() != Value::Type::Text) Fail(std::string(what) + " is no text");
    if (value.Size() > kLongestText) Fail(std::string(what) + " is too long");
    return TextOf(value);
  }

  std::optional<std::string> OptionalText(const char* what) {
    if (IsNull()) return ++at_, std::nullopt;
    return Text(what);
  }

  int64_t Whole(const char* what, int64_t least, int64_t most) {
    const Value& value = Take();
    if (value.Kind() != Value::Type::Number) Fail(std::string(what) + " is no whole number");
    const std::string_view digits = TextOf(value);
    // A fraction or an exponent makes a number no whole one, whatever it
    // comes to.
    if (digits.find_first_of(".eE") != std::string_view::npos) {
      Fail(std::string(what) + " is no whole number");
    }
    int64_t number = 0;
    const std::from_chars_result read =
        std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (read.ec != std::errc{} || number < least || number > most) {
      Fail(std::string(what) + " is out of range");
    }
    return number;
  }

  // A whole number of 1 to `most`, or null for 0.
  int64_t OptionalWhole(const char* what, int64_t most) {
    if (IsNull()) return ++at_, 0;
    return Whole(what, 1, most);
  }

  // A number of the records; null stands for a value that is no finite
  // number.
  float Number(const char* what) {
    const Value& value = Take();
    if (value.Kind() == Value::Type::Null) return std::numeric_limits<float>::quiet_NaN();
    if (value.Kind() != Value::Type::Number) Fail(std::string(what) + " is no number");
    // The reader has checked the digits as JSON's; from_chars reads them to
    // the nearest double.
    const std::string_view digits = TextOf(value);
    double number = 0;
    const std::from_chars_result read =
        std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (read.ec != std::errc{} || !IsFloat(number)) Fail(std::string(what) + " is out of range");
    return static_cast<float>(number);
  }

  bool Flag(const char* what) {
    const Value::Type kind = Take().Kind();
    if (kind != Value::Type::True && kind != Value::Type::False) {
      Fail(std::string(what) + " is no true or false");
    }
    return kind == Value::Type::True;
  }

  StateClass ClassOf() {
    if (IsNull()) return ++at_, StateClass::None;
    const std::string_view text = TextView("a game's class");
    for (StateClass stateClass :
         {StateClass::NeedsPlayers, StateClass::Active, StateClass::Finished}) {
      if (text == ClassName(stateClass)) return stateClass;
    }
    Fail("a game's class is unknown");
  }

  SlotStatus StatusOf() {
    const std::string_view text = TextView("a slot's status");
    for (SlotStatus status : {SlotStatus::Joined, SlotStatus::Leading, SlotStatus::Losing,
                              SlotStatus::Playing, SlotStatus::Won, SlotStatus::Dead}) {
      if (text == StatusName(status)) return status;
    }
    Fail("a slot's status is unknown");
  }

  GameFacts Game() {
    GameFacts game;
    Begin("a game");
    game.Number = static_cast<int>(Whole("a game's number", 1, kGameCount));
    game.Visibility = Flag("a game's hidden") ? GameVisibility::Hidden : GameVisibility::Known;
    game.Class = ClassOf();
    ForEach("a game's slots", static_cast<size_t>(kSlotCount), [&] {
      SlotFacts slot;
      Begin("a slot");
      slot.Slot = static_cast<int>(Whole("a slot's number", 1, kSlotCount));
      slot.Name = OptionalText("a slot's name");
      slot.Status = StatusOf();
      End("a slot");
      game.Slots.push_back(std::move(slot));
    });
    End("a game");
    return game;
  }

  PlayerSeries Series() {
    PlayerSeries series;
    Begin("a series");
    series.Name = Text("a series' name");
    // The entries' texts are read in place, each number where it stands: a
    // byte that is no digit, sign or point fails their number whatever it
    // is.
    const std::string_view places = TextView("a series' places");
    series.Places.reserve(kSeriesRuns);
    EachEntry(places, "a series' places", [&](const char* first, const char* last) {
      if (IsNone(first, last)) {
        series.Places.emplace_back();
        return first + 1;
      }
      size_t place = 0;
      const char* end = WholeEntry(first, last, "a series' place", 1000, place);
      series.Places.emplace_back(place);
      return end;
    });
    const std::string_view ranks = TextView("a series' ranks");
    series.Ranks.reserve(kSeriesRuns);
    EachEntry(ranks, "a series' ranks", [&](const char* first, const char* last) {
      // A rank that is no finite number is written as none, and read back
      // as such.
      if (IsNone(first, last)) {
        series.Ranks.emplace_back();
        return first + 1;
      }
      float rank = 0;
      const char* end = NumberEntry(first, last, "a series' rank", rank);
      series.Ranks.emplace_back(rank);
      return end;
    });
    End("a series");
    return series;
  }

  // Whether the entry at `first` is "-", none.
  static bool IsNone(const char* first, const char* last) {
    return first != last && *first == '-' && (first + 1 == last || first[1] == ' ');
  }

  // Whether an entry's number ended where the entry does: at a space or
  // at the end of the text.
  static bool EndsEntry(const char* at, const char* last) { return at == last || *at == ' '; }

  // Reads each entry of a series' text (a space between two) with
  // `read(first, last)`, which returns where the entry at `first` ends:
  // none in an empty text.
  template <typename Read>
  void EachEntry(std::string_view text, const char* what, Read&& read) {
    const char* at = text.data();
    const char* const last = at + text.size();
    if (at == last) return;
    for (size_t count = 1;; ++count) {
      if (count > kSeriesRuns) Fail(std::string(what) + " holds too many entries");
      const char* end = read(at, last);
      if (end == last) return;
      at = end + 1;
    }
  }

  // The whole number of 1 to `most` at `first`, into `number`; returns
  // where it ends.
  const char* WholeEntry(const char* first, const char* last, const char* what, int64_t most,
                         size_t& number) const {
    uint32_t whole = 0;
    const std::from_chars_result read = std::from_chars(first, last, whole);
    if (read.ec == std::errc::result_out_of_range) Fail(std::string(what) + " is out of range");
    if (read.ec != std::errc{} || !EndsEntry(read.ptr, last)) {
      Fail(std::string(what) + " is no whole number");
    }
    if (whole < 1 || whole > most) Fail(std::string(what) + " is out of range");
    number = static_cast<size_t>(whole);
    return read.ptr;
  }

  // The number at `first`, into `number`; returns where it ends.
  const char* NumberEntry(const char* first, const char* last, const char* what,
                          float& number) const {
    // Most ranks are whole: read as such, they are the same number, found
    // several times faster.
    int32_t whole = 0;
    const std::from_chars_result wholeRead = std::from_chars(first, last, whole);
    if (wholeRead.ec == std::errc{} && EndsEntry(wholeRead.ptr, last) && whole > -(1 << 24) &&
        whole < (1 << 24)) {
      number = static_cast<float>(whole);
      return wholeRead.ptr;
    }
    double wide = 0;
    const std::from_chars_result read = std::from_chars(first, last, wide);
    if (read.ec == std::errc::result_out_of_range) Fail(std::string(what) + " is out of range");
    if (read.ec != std::errc{} || !EndsEntry(read.ptr, last)) {
      Fail(std::string(what) + " is no number");
    }
    if (!IsFloat(wide)) Fail(std::string(what) + " is out of range");
    number = static_cast<float>(wide);
    return read.ptr;
  }

  ChangeKind KindOf() {
    const std::string_view text = TextView("a change's kind");
    if (const std::optional<ChangeKind> kind = ChangeKindNamed(text)) return *kind;
    Fail("a change's kind is unknown");
  }

  // [kind, game, hiddenGame, slot, player, winners, team, placeBefore,
  //  placeNow, rankBefore, rankNow], the list's "[" already taken.
  Change ChangeValues() {
    Change change;
    change.Kind = KindOf();
    change.Game = static_cast<int>(OptionalWhole("a change's game", kGameCount));
    change.HiddenGame = Flag("a change's hiddenGame");
    change.Slot = static_cast<int>(OptionalWhole("a change's slot", kSlotCount));
    change.Player = OptionalText("a change's player");
    ForEach("a change's winners", kMostWinners,
            [&] { change.Winners.push_back(Text("a change's winner")); });
    change.Team = Flag("a change's team");
    change.PlaceBefore = static_cast<size_t>(OptionalWhole("a change's placeBefore", 1000));
    change.PlaceNow = static_cast<size_t>(OptionalWhole("a change's placeNow", 1000));
    if (IsNull()) {
      ++at_;
    } else {
      change.RankBefore = Number("a change's rankBefore");
    }
    if (IsNull()) {
      ++at_;
    } else {
      change.RankNow = Number("a change's rankNow");
    }
    End("a change");
    return change;
  }

  Change ChangeOf() {
    Begin("a change");
    return ChangeValues();
  }

  // A change of the first format: its run's time, then the values.
  std::pair<std::string, Change> FirstFormatChange() {
    Begin("a change");
    std::string time = Text("a change's run");
    return {std::move(time), ChangeValues()};
  }

  RunMark Run() {
    RunMark run;
    Begin("a run");
    run.Number = static_cast<uint64_t>(Whole("a run's number", 1, kLastRunNumber));
    run.Time = Text("a run's time");
    End("a run");
    return run;
  }

  NewsRun News() {
    NewsRun news;
    Begin("a news entry");
    news.Run.Number = static_cast<uint64_t>(Whole("a news entry's run", 0, kLastRunNumber));
    news.Run.Time = Text("a news entry's time");
    news.ClockBehind = OptionalText("a news entry's clockBehind");
    news.CarriedId = OptionalText("a news entry's carriedId").value_or("");
    if ((news.Run.Number == 0) == news.CarriedId.empty())
      Fail("a news entry has neither a run number nor a carried id");
    ForEach("a news entry's changes", kMostChangesOfRun,
            [&] { news.Changes.push_back(ChangeOf()); });
    End("a news entry");
    return news;
  }

  const std::string& name_;
  const ValueList& list_;
  size_t at_ = 0;
};

}  // namespace

RunHistory ReadHistory(std::string bytes, const std::string& name) {
  if (bytes.size() > kLongestHistory) FailReading(name, "it is larger than a history can be");
  // The reader ends its input at the first NUL byte, which no JSON
  // document holds (a text holds it as an escape). NULs follow the
  // document, so that the reader's and the check's looks ahead (a block of
  // 16 bytes, the rest of a character) stay in the bytes.
  const size_t size = bytes.size();
  bytes.append(kLookAhead, '\0');
  if (bytes.find('\0') != size || !IsUtf8(bytes.data(), bytes.data() + size)) {
    FailReading(name, "it is damaged or cut short: no whole JSON document");
  }
  ValueList list;
  // A history has about one value in 12 bytes, one of many changes in 6:
  // room for one in 4, which is not touched where it is not used.
  list.Values.reserve(std::min(size / 4 + 1, kMostValues));
  ValueListBuilder builder(list, bytes.data());
  rapidjson::InsituStringStream stream(bytes.data());
  rapidjson::Reader reader;
  // Texts decoded in place (their UTF-8 checked above, where a text of
  // ASCII alone is passed over many bytes at a time), numbers given as
  // their digits where they stand, nesting followed by recursion no deeper
  // than the builder lets it go. So the reader needs no room of its own
  // (whose first use adds to a null pointer, which is undefined
  // behaviour).
  const rapidjson::ParseResult read =
      reader.Parse<rapidjson::kParseInsituFlag | rapidjson::kParseNumbersAsStringsFlag>(stream,
                                                                                        builder);
  if (list.TooDeep) FailReading(name, "it is no history of OF-STATS");
  if (list.TooMany) FailReading(name, "it holds more than a history can");
  if (read.IsError()) FailReading(name, "it is damaged or cut short: no whole JSON document");
  list.Texts = bytes;
  return HistoryReader(name, list).Read();
}

}  // namespace ofstats
