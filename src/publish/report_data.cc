// The report's data as JSON, written straight from the facts.
#include <string>

#include "common/version.h"
#include "facts/json_writer.h"
#include "facts/run_facts_json.h"
#include "publish/news_data.h"
#include "publish/published_report.h"
#include "publish/text_room.h"
#include "report/games_table.h"
#include "report/players_table.h"

namespace ofstats {

namespace {

// The version of the data's own layout, which a reader checks before
// anything else; it changes when a member changes its meaning or goes.
constexpr int kDataFormat = 2;

// The data is laid out compact, as the JSON library's dump() lays it out
// (and as the history is): no blank between its values and no line but
// the one it ends with. A reader who wants it indented lets a JSON tool
// lay it out.
constexpr int kDataIndent = -1;

// Whether code page 437 and UTF-8 write `text` alike and the report shows
// it as it is: printable ASCII alone.
bool ShownAsItIs(const std::string& text) {
  for (const char c : text) {
    if (c < 0x20 || c > 0x7E) return false;
  }
  return true;
}

// Whether the JSON text of `text` is `text` quoted: printable ASCII but the
// quote and the backslash.
bool QuotedAsItIs(const std::string& text) {
  for (const char c : text) {
    if (c < 0x20 || c > 0x7E || c == '"' || c == '\\') return false;
  }
  return true;
}

// About what a row's cells take in the data, and each cell besides its
// text.
constexpr size_t kCellsFrameBytes = 2;
constexpr size_t kCellFrameBytes = 3;

// A row's cells as the report shows them, in UTF-8, as one compact JSON
// list put at once: most are plain ASCII and put as they are, quoted; the
// others escaped as the JSON library escapes them.
void WriteShownCells(JsonWriter& out, const std::vector<std::string>& cells) {
  static_assert(kDataIndent < 0, "the cells are put as compact JSON");
  size_t expected = kCellsFrameBytes;
  for (const std::string& cell : cells) expected += kCellFrameBytes + cell.size();
  out.Raw({});  // what stands before the list
  TextRoom room(out.Out(), expected);
  room.Put('[');
  std::string escaped;
  for (size_t at = 0; at < cells.size(); ++at) {
    const std::string& cell = cells[at];
    if (at > 0) room.Put(',');
    if (QuotedAsItIs(cell)) {
      room.Put('"');
      room.Put(cell);
      room.Put('"');
      continue;
    }
    escaped.clear();
    AppendJsonText(escaped, ShownAsItIs(cell) ? cell : ShownText(cell));
    room.Put(escaped);
  }
  room.Put(']');
}

}  // namespace

std::string ReportData(const ReportContents& contents) {
  std::string data;
  // About 1.4 KB a game of six players, 0.4 KB a player, 0.3 KB more a
  // player with a history; a larger document grows as it is written.
  const size_t players = contents.Facts.Players.size();
  data.reserve(4096 + 1536 * contents.Facts.Games.size() +
               (contents.News != nullptr ? 1024 : 512) * players);
  JsonWriter out(data, kDataIndent);
  out.BeginObject();
  out.Key("format");
  out.Whole(kDataFormat);
  out.Key("version");
  out.Text(kVersion);
  out.Key("generated");
  out.Text(IsoTimeText(contents.Generated));
  out.Key("games");
  out.BeginArray();
  for (const GameFacts& game : contents.Facts.Games) {
    out.BeginObject();
    WriteJsonMembers(out, game);
    out.Key("cells");
    WriteShownCells(out, GameRowCells(game.Number, contents.Games.Rows[game.Number]));
    out.EndObject();
  }
  out.EndArray();
  out.Key("players");
  out.BeginArray();
  for (size_t place = 0; place < players; ++place) {
    const PlayerFacts& player = contents.Facts.Players[place];
    out.BeginObject();
    WriteJsonMembers(out, player);
    out.Key("cells");
    WriteShownCells(out, PlayerRowCells(contents.Roster.Player(contents.RankOrder[place])));
    if (contents.News != nullptr) WritePlayerNews(out, *contents.News, player.Name, place + 1);
    out.EndObject();
  }
  out.EndArray();
  if (contents.News != nullptr) {
    out.Key("history");
    WriteNewsHistory(out, *contents.News);
  }
  out.EndObject();
  data += '\n';
  return data;
}

}  // namespace ofstats
