// The web page of the report, made from the run's facts.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/cp437.h"
#include "common/number_text.h"
#include "common/version.h"
#include "facts/run_facts_json.h"
#include "publish/html_text.h"
#include "publish/news_page.h"
#include "publish/player_anchor.h"
#include "publish/published_report.h"
#include "publish/small_whole.h"
#include "publish/text_room.h"
#include "report/download_notice.h"
#include "report/games_table.h"
#include "report/players_table.h"

namespace ofstats {

namespace {

// Light and dark follow the reader's setting; printing gives white paper.
// A table wider than the screen scrolls within its frame, never the page,
// its first column (the game, the player) staying in view; the frame is a
// region named by its section's heading, which the keyboard can reach and
// scroll. A player's row that a link points at is marked. A share cell
// draws its bar inside its padding, from --pct, its width in percent, so
// that the bars of two shares stand apart.
constexpr std::string_view kStyle = R"(:root {
  color-scheme: light dark;
  --page: #ffffff; --ink: #1d1f21; --faint: #5c6166; --rule: #c9ccd1;
  --head: #e8ebef; --stripe: #f2f3f5; --bar: #9fd3a3;
}
@media (prefers-color-scheme: dark) {
  :root {
    --page: #16181b; --ink: #e4e6e8; --faint: #a3a9b0; --rule: #3b4047;
    --head: #252a30; --stripe: #1d2024; --bar: #2f6b36;
  }
}
@media print {
  :root {
    color-scheme: light;
    --page: #ffffff; --ink: #000000; --faint: #333333; --rule: #999999;
    --head: #ffffff; --stripe: #ffffff; --bar: #cccccc;
  }
  .scroll { overflow: visible; }
}
* { box-sizing: border-box; }
html { -webkit-text-size-adjust: 100%; text-size-adjust: 100%; background: var(--page); }
body {
  margin: 0 auto; max-width: 80rem; padding: 1rem;
  background: var(--page); color: var(--ink);
  font: 16px/1.45 system-ui, -apple-system, "Segoe UI", Roboto, sans-serif;
}
header h1 { margin: 0; font-size: 1.6rem; letter-spacing: .15em; }
header p { margin: .2rem 0; color: var(--faint); }
h2 { margin: 1.6rem 0 .5rem; font-size: 1.25rem; }
.scroll { overflow-x: auto; max-width: 100%; width: fit-content; border: 1px solid var(--rule); }
table { border-collapse: separate; border-spacing: 0; font-size: 14px; line-height: 1.35; }
th, td {
  padding: .3rem .5rem; text-align: left; vertical-align: top;
  border-bottom: 1px solid var(--rule); background-color: var(--page);
}
thead th { background-color: var(--head); font-weight: 600; white-space: nowrap; vertical-align: bottom; }
tbody tr:nth-child(even) > * { background-color: var(--stripe); }
th:first-child {
  position: sticky; left: 0; z-index: 1; border-right: 1px solid var(--rule);
}
tbody th { font-weight: 600; }
tbody tr:target > * { background-color: var(--head); }
.num { text-align: right; font-variant-numeric: tabular-nums; white-space: nowrap; }
.name { min-width: 6em; max-width: 14em; overflow-wrap: anywhere; }
.who { min-width: 20em; max-width: 32em; overflow-wrap: anywhere; }
.kind { white-space: nowrap; }
.who b { font-weight: 600; }
td.share { min-width: 4.5em; }
.bar {
  padding: 0 .25rem; text-align: right; font-variant-numeric: tabular-nums;
  background-image: linear-gradient(to right, var(--bar) var(--pct), transparent var(--pct));
}
@media (max-width: 40rem) {
  body { padding: .75rem; }
  .name { max-width: 9em; }
}
p.order { margin: .25rem 0 .75rem; max-width: 48rem; }
dl { display: grid; grid-template-columns: max-content 1fr; gap: .1rem .75rem; margin: .75rem 0; }
dt { font-family: ui-monospace, Menlo, Consolas, monospace; font-weight: 600; text-align: right; }
dd { margin: 0; }
h3 { margin: .75rem 0 0; font-size: 1rem; }
.note { margin: .5rem 0; color: var(--faint); }
footer { margin-top: 2rem; padding-top: .75rem; border-top: 1px solid var(--rule); color: var(--faint); }
)";

// A number in full: its NumberText.
std::string Number(float value) { return NumberText(value); }

// One column of a table on the page: its heading, the class of its cells
// ("num", "name", "who", "share" or none) and the report's letters of the
// columns it shows, as the report's legend names them.
struct PageColumn {
  std::string_view Heading;
  std::string_view Class;
  std::vector<std::string_view> Letters;
};

const std::vector<PageColumn>& GameColumns() {
  static const std::vector<PageColumn> columns = {
      {"Game", "", {"GN"}},          {"Type", "", {"1", "2"}},
      {"Forts", "num", {"F"}},       {"Players", "num", {"M/M", "J"}},
      {"Orders in", "num", {"C"}},   {"Leader", "name", {}},
      {"Armies %", "share", {"A%"}}, {"Countries %", "share", {"C%"}},
      {"Status", "who", {}},
  };
  return columns;
}

const std::vector<PageColumn>& PlayerColumns() {
  static const std::vector<PageColumn> columns = {
      {"Player", "name", {}},
      {"Last turn (days ago)", "num", {"LT"}},
      {"Average armies", "num", {"AA"}},
      {"Average countries", "num", {"AC"}},
      {"Average commendations", "num", {"C"}},
      {"Needs players", "num", {}},
      {"Active", "num", {}},
      {"Won", "num", {}},
      {"Eliminated", "num", {}},
      {"Rank", "num", {}},
  };
  return columns;
}

// The heading of the column among `columns` that shows the report's
// `letters`; empty when none does.
std::string_view PageHeadingOf(std::string_view letters, const std::vector<PageColumn>& columns) {
  for (const PageColumn& column : columns) {
    for (std::string_view each : column.Letters) {
      if (each == letters) return column.Heading;
    }
  }
  return {};
}

// A game's player as the page names them, escaped: by name, else (a
// hidden game) by the initials the report shows, else by the slot.
void AppendSlotLabel(std::string& out, const SlotFacts& slot) {
  if (slot.Name) return AppendEscaped(out, *slot.Name);
  if (slot.Initials) return AppendEscaped(out, *slot.Initials);
  out += "Player ";
  out += std::to_string(slot.Slot);
}

const SlotFacts* FindSlot(const GameFacts& game, int number) {
  for (const SlotFacts& slot : game.Slots) {
    if (slot.Slot == number) return &slot;
  }
  return nullptr;
}

// The leader's players by label, " and " between two, after "Team N: "
// for a team.
void AppendLeader(std::string& out, const GameFacts& game) {
  const size_t start = out.size();
  for (int number : game.Leader.Slots) {
    const SlotFacts* slot = FindSlot(game, number);
    if (slot == nullptr) continue;
    if (out.size() > start) out += " and ";
    AppendSlotLabel(out, *slot);
  }
  if (game.Leader.Team && out.size() > start) {
    out.insert(start, "Team " + std::to_string((game.Leader.Slots.front() + 1) / 2) + ": ");
  }
}

// The status as a heading of its group: its JSON word, capitalized.
std::string StatusWord(SlotStatus status) {
  std::string word = StatusName(status);
  word[0] = static_cast<char>(word[0] - 'a' + 'A');
  return word;
}

// Every player of the game by name, grouped by status, each group in slot
// order; a game that needs players gives each player's vote.
void AppendStatus(std::string& out, const GameFacts& game) {
  constexpr SlotStatus kOrder[] = {SlotStatus::Joined,  SlotStatus::Leading, SlotStatus::Won,
                                   SlotStatus::Playing, SlotStatus::Losing,  SlotStatus::Dead};
  bool anyGroup = false;
  std::string group;
  for (SlotStatus status : kOrder) {
    group.clear();
    for (const SlotFacts& slot : game.Slots) {
      // The report's Losing text may name the leader (in a tie of the
      // fewest armies): that slot is then leading and losing.
      const bool losing = status == SlotStatus::Losing && slot.Losing;
      if (slot.Status != status && !losing) continue;
      if (!group.empty()) group += ", ";
      AppendSlotLabel(group, slot);
      if (slot.Vote) {
        group += " (votes ";
        AppendEscaped(group, *slot.Vote);
        group += ')';
      }
    }
    if (group.empty()) continue;
    if (anyGroup) out += "; ";
    anyGroup = true;
    out += "<b>";
    out += StatusWord(status);
    out += ":</b> ";
    out += group;
  }
}

void AppendShareCell(std::string& out, const std::optional<float>& share) {
  if (!share) {
    out += "<td class=\"share\"></td>";
    return;
  }
  const std::string text = Number(*share);
  const bool drawable = *share >= 0 && *share <= 100;
  out += "<td class=\"share\"><div class=\"bar\" style=\"--pct:";
  out += drawable ? text : "0";
  out += "%\">";
  AppendEscaped(out, text);
  out += "</div></td>";
}

void AppendType(std::string& out, const GameFacts& game) {
  out += game.Kind == GameKind::Team ? "Team" : "Normal";
  out += game.Visibility == GameVisibility::Hidden ? ", hidden" : ", known";
}

std::string PlayersText(const GameFacts& game) {
  std::string text = Number(game.PlayersJoined);
  if (game.MinimumPlayers || game.MaximumPlayers) {
    const auto limit = [](const std::optional<int>& value) {
      return value ? std::to_string(*value) : std::string("?");
    };
    text += " (" + limit(game.MinimumPlayers) + "\xE2\x80\x93" + limit(game.MaximumPlayers) + ")";
  }
  return text;
}

void AppendGameRow(std::string& out, const GameFacts& game) {
  out += "<tr><th scope=\"row\" class=\"num\">";
  out += std::to_string(game.Number);
  out += "</th><td class=\"kind\">";
  AppendType(out, game);
  out += "</td><td class=\"num\">";
  out += game.Forts ? "1" : "Unlimited";
  out += "</td><td class=\"num\">";
  out += PlayersText(game);
  out += "</td><td class=\"num\">";
  if (game.CommandSetsIn) out += Number(*game.CommandSetsIn);
  out += "</td><td class=\"name\">";
  AppendLeader(out, game);
  out += "</td>";
  AppendShareCell(out, game.ArmyShare);
  AppendShareCell(out, game.CountryShare);
  out += "<td class=\"who\">";
  AppendStatus(out, game);
  out += "</td></tr>\n";
}

// A number in full (its NumberText, which needs no escape), a small whole
// one (most of the page's) put as its digits at once.
void PutNumber(TextRoom& out, float value) {
  if (const std::optional<int32_t> whole = SmallWholeOf(value)) return out.PutWhole(*whole);
  out.Put(NumberText(value));
}

// About what a player's row takes besides the name, the anchor and the
// trend.
constexpr size_t kPlayerRowBytes = 384;

// A player's row, its id the player's anchor (whose letters, digits and
// hyphens need no escape); with a history, the name's cell also shows the
// movement and the line of the place. `place` is the row's place in the
// table, from 1.
void AppendPlayerRow(std::string& out, const PlayerFacts& player, size_t place,
                     std::string_view anchor, const RunNews* news) {
  TextRoom row(out, kPlayerRowBytes + anchor.size() + player.Name.size() +
                        (news != nullptr ? PlayerTrendBytes(news->History.Runs.size()) : 0));
  row.Put("<tr id=\"");
  row.Put(anchor);
  row.Put("\"><th scope=\"row\" class=\"name\">");
  PutEscaped(row, player.Name);
  if (news != nullptr) PutPlayerTrend(row, news->History, player.Name, place);
  row.Put("</th>");
  for (float value : {player.LastTurnDays, player.AverageArmies, player.AverageCountries,
                      player.AverageCommendations, player.NeedsGames, player.ActiveGames,
                      player.WonGames, player.EliminatedGames, player.Rank}) {
    row.Put("<td class=\"num\">");
    PutNumber(row, value);
    row.Put("</td>");
  }
  row.Put("</tr>\n");
}

void AppendHead(std::string& page, const std::vector<PageColumn>& columns) {
  page += "<thead><tr>";
  for (const PageColumn& column : columns) {
    page += "<th scope=\"col\"";
    if (column.Class == "num" || column.Class == "share") page += " class=\"num\"";
    page += ">" + Escaped(column.Heading) + "</th>";
  }
  page += "</tr></thead>\n";
}

// The report's letters and what they mean, with the page's column for each.
void AppendLegend(std::string& page, const std::vector<LegendEntry>& legend,
                  const std::vector<PageColumn>& columns, std::string_view note) {
  page += "<h3>The report's letters</h3>\n<dl class=\"legend\">\n";
  for (const LegendEntry& entry : legend) {
    page += "<dt>" + Escaped(entry.Abbreviation) + "</dt><dd>" + Escaped(entry.Words);
    const std::string_view heading = PageHeadingOf(entry.Abbreviation, columns);
    if (!heading.empty()) page += " \xE2\x80\x94 column " + Escaped(heading);
    page += "</dd>\n";
  }
  page += "</dl>\n<p class=\"note\">Note " + Escaped(note) + "</p>\n";
}

// The frame a table scrolls in: a region named by the heading `headingId`,
// in the keyboard's order, so that a table wider than the screen can be
// scrolled without a pointer.
std::string ScrollFrame(std::string_view headingId) {
  return "<div class=\"scroll\" tabindex=\"0\" role=\"region\" aria-labelledby=\"" +
         std::string(headingId) + "\">";
}

void AppendGames(std::string& page, const RunFacts& facts) {
  page += "<section id=\"games\">\n<h2 id=\"games-heading\">Games</h2>\n";
  page += ScrollFrame("games-heading") + "<table id=\"games-table\">\n";
  AppendHead(page, GameColumns());
  page += "<tbody>\n";
  for (const GameFacts& game : facts.Games) AppendGameRow(page, game);
  page += "</tbody>\n</table></div>\n";
  page +=
      "<p class=\"note\">Players: how many have joined, with the fewest and the most the game "
      "takes. Orders in: the sets of orders turned in for the next turn. The shares are the "
      "leader's part of the game's armies and of its 42 countries, in percent.</p>\n";
  AppendLegend(page, GamesTableLegend(), GameColumns(), GamesTableNote());
  page += "</section>\n";
}

void AppendPlayers(std::string& page, const RunFacts& facts, const RunNews* news) {
  page += "<section id=\"players\">\n<h2 id=\"players-heading\">Players</h2>\n";
  page +=
      "<p class=\"order\">The players are listed by rank, then by their average armies and "
      "countries: each counts rank &times; 1000 + average armies + average countries &times; "
      "1.5, the most first. The rank is the number the game's winners file (WINNERS.ORB) gives "
      "the player, 0 for a player it does not name. The averages are over the player's active "
      "games in which the player holds armies.</p>\n";
  page += ScrollFrame("players-heading") + "<table id=\"players-table\">\n";
  AppendHead(page, PlayerColumns());
  page += "<tbody>\n";
  std::vector<std::string_view> names;
  names.reserve(facts.Players.size());
  for (const PlayerFacts& player : facts.Players) names.push_back(player.Name);
  const std::vector<std::string> anchors = PlayerAnchors(names);
  for (size_t i = 0; i < facts.Players.size(); ++i) {
    AppendPlayerRow(page, facts.Players[i], i + 1, anchors[i], news);
  }
  page += "</tbody>\n</table></div>\n";
  AppendLegend(page, PlayersTableLegend(), PlayerColumns(), PlayersTableNote());
  page += "</section>\n";
}

// "12-25-2026 at 04:30:00, UTC+01:00": the report's date and time and the
// offset of the zone they are in.
std::string GeneratedText(const ClockReading& generated) {
  const std::string iso = IsoTimeText(generated);
  return "<time datetime=\"" + Escaped(iso) + "\">" + Escaped(generated.DateText) + " at " +
         Escaped(generated.TimeText) + ", UTC" + UtcOffsetText(generated.UtcOffsetMinutes) +
         "</time>";
}

}  // namespace

std::string WebPage(const ReportContents& contents) {
  // About 1 KB a game and 0.6 KB a player, 0.6 KB more with a history,
  // and the style and the words of the page.
  std::string page;
  page.reserve(16384 + 1024 * contents.Facts.Games.size() +
               (contents.News != nullptr ? 1280 : 640) * contents.Facts.Players.size());
  page +=
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
      "<title>OF-STATS: Orbis Feud Status Table</title>\n<style>\n";
  page += kStyle;
  if (contents.News != nullptr) page += NewsStyle();
  page += "</style>\n</head>\n<body>\n<header>\n<h1>OF-STATS</h1>\n";
  page += "<p>Orbis Feud Status Table &middot; Version " + Escaped(kVersion) + " &middot; " +
          Escaped(kAuthorCredit) + "</p>\n";
  page += "<p>Generated on " + GeneratedText(contents.Generated) + "</p>\n</header>\n<main>\n";
  if (contents.News != nullptr) page += NewsSection(*contents.News);
  AppendGames(page, contents.Facts);
  AppendPlayers(page, contents.Facts, contents.News);
  std::string notice = DownloadNotice();
  notice.erase(notice.find_last_not_of(' ') + 1);
  page += "</main>\n<footer>\n<p>" + Escaped(Cp437ToUtf8(notice)) +
          "</p>\n</footer>\n</body>\n</html>\n";
  return page;
}

}  // namespace ofstats
