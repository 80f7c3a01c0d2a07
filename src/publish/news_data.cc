#include "publish/news_data.h"

#include <cstdint>
#include <optional>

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

// Below 2^24 every whole float is a single value, which the data writes as
// its digits, as AppendJsonNumber does.
constexpr float kWholeLimit = 16777216.0f;

// A rank as AppendJsonNumber writes it; `digits` is room for one that is
// not a small whole number.
void PutRank(TextRoom& out, float rank, std::string& digits) {
  if (rank > -kWholeLimit && rank < kWholeLimit) {
    const auto whole = static_cast<int32_t>(rank);
    if (static_cast<float>(whole) == rank) return out.PutWhole(whole);
  }
  digits.clear();
  AppendJsonNumber(digits, rank);
  out.Put(digits);
}

// {"places": [...], "ranks": [...]}, an entry a run of the history, null
// where the player was not listed; both empty without a series.
void PutSeries(TextRoom& out, const PlayerSeries* series) {
  out.Put("{\"places\":[");
  if (series != nullptr) {
    for (size_t run = 0; run < series->Places.size(); ++run) {
      if (run > 0) out.Put(',');
      const std::optional<size_t>& place = series->Places[run];
      place ? out.PutWhole(*place) : out.Put("null");
    }
  }
  out.Put("],\"ranks\":[");
  if (series != nullptr) {
    std::string digits;
    for (size_t run = 0; run < series->Ranks.size(); ++run) {
      if (run > 0) out.Put(',');
      const std::optional<float>& rank = series->Ranks[run];
      rank ? PutRank(out, *rank, digits) : out.Put("null");
    }
  }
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
