#include "publish/news_data.h"

#include <optional>
#include <string_view>

#include "publish/change_words.h"
#include "publish/text_room.h"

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

// Writes a value made in place at the end of the string `out` writes into:
// `put` puts its compact JSON text, about `expected` bytes, into the room.
template <typename Put>
void WriteInPlace(JsonWriter& out, size_t expected, Put&& put) {
  out.Raw({});  // what stands before the value
  TextRoom room(out.Out(), expected);
  put(room);
}

// {"direction", "places"}: null, null without an earlier run; the number
// of places only up or down.
void PutMovement(TextRoom& out, const Movement& movement) {
  const char* direction = DirectionName(movement.Direction);
  out.Put("{\"direction\":");
  if (direction != nullptr) {
    out.Put('"');
    out.Put(direction);
    out.Put('"');
  } else {
    out.Put("null");
  }
  out.Put(",\"places\":");
  const bool moved =
      movement.Direction == Movement::Way::Up || movement.Direction == Movement::Way::Down;
  moved ? out.PutWhole(movement.Places) : out.Put("null");
  out.Put('}');
}

// `before`, then a rank as AppendJsonNumber writes it.
void PutRank(TextRoom& out, char before, float rank) {
  char digits[kLongestJsonNumber];
  const char* const end = WriteJsonNumber(digits, rank);
  out.Put(before, std::string_view(digits, static_cast<size_t>(end - digits)));
}

// A list's opening bracket stands before its first entry, a comma before
// each other; an empty list is opened after its entries, of which it has
// none.
char BeforeEntry(size_t entry) { return entry == 0 ? '[' : ','; }
void OpenIfEmpty(TextRoom& out, size_t entries) {
  if (entries == 0) out.Put('[');
}

// {"places": [...], "ranks": [...]}, an entry a run of the history, null
// where the player was not listed; both empty without a series.
void PutSeries(TextRoom& out, const PlayerSeries* series) {
  static const PlayerSeries kNone;
  const PlayerSeries& shown = series != nullptr ? *series : kNone;
  out.Put("{\"places\":");
  for (size_t run = 0; run < shown.Places.size(); ++run) {
    const std::optional<size_t>& place = shown.Places[run];
    place ? out.Put(BeforeEntry(run), Decimal(*place)) : out.Put(BeforeEntry(run), "null");
  }
  OpenIfEmpty(out, shown.Places.size());
  out.Put("],\"ranks\":");
  for (size_t run = 0; run < shown.Ranks.size(); ++run) {
    const std::optional<float>& rank = shown.Ranks[run];
    rank ? PutRank(out, BeforeEntry(run), *rank) : out.Put(BeforeEntry(run), "null");
  }
  OpenIfEmpty(out, shown.Ranks.size());
  out.Put("]}");
}

// About what a movement takes, and a series besides its entries, and an
// entry.
constexpr size_t kMovementBytes = 48;
constexpr size_t kSeriesFrameBytes = 32;
constexpr size_t kSeriesEntryBytes = 12;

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
  const Movement movement = MovementOf(series);
  out.Key("movement");
  WriteInPlace(out, kMovementBytes, [&](TextRoom& room) { PutMovement(room, movement); });
  const size_t runs = series != nullptr ? series->Places.size() + series->Ranks.size() : 0;
  out.Key("series");
  WriteInPlace(out, kSeriesFrameBytes + kSeriesEntryBytes * runs,
               [&](TextRoom& room) { PutSeries(room, series); });
}

}  // namespace ofstats
