// The web page of the report.
#include <string_view>

#include "common/column_writer.h"
#include "common/cp437.h"
#include "common/download_notice.h"
#include "common/version.h"
#include "publish/published_report.h"
#include "report/games_table.h"
#include "report/players_table.h"

namespace ofstats {

namespace {

// Light and dark follow the reader's setting; a table wider than the screen
// scrolls within its frame, never the page. A share cell draws its bar from
// --pct, its width in percent.
constexpr std::string_view kStyle = R"(:root {
  color-scheme: light dark;
  --page: #fbfbf8; --ink: #1d1f21; --faint: #5c6166; --rule: #c9ccd1;
  --head: #e8ebef; --stripe: #f2f3f5; --bar: #9fd3a3;
}
@media (prefers-color-scheme: dark) {
  :root {
    --page: #16181b; --ink: #e4e6e8; --faint: #a3a9b0; --rule: #3b4047;
    --head: #252a30; --stripe: #1d2024; --bar: #2f6b36;
  }
}
* { box-sizing: border-box; }
html { -webkit-text-size-adjust: 100%; text-size-adjust: 100%; }
body {
  margin: 0 auto; max-width: 64rem; padding: 1rem;
  background: var(--page); color: var(--ink);
  font: 16px/1.45 system-ui, -apple-system, "Segoe UI", Roboto, sans-serif;
}
header h1 { margin: 0; font-size: 1.6rem; letter-spacing: .15em; }
header p { margin: .2rem 0; color: var(--faint); }
h2 { margin: 1.6rem 0 .5rem; font-size: 1.25rem; }
.scroll { overflow-x: auto; max-width: 100%; width: fit-content; border: 1px solid var(--rule); }
table { border-collapse: collapse; font: 14px/1.35 ui-monospace, "Cascadia Mono", Menlo, Consolas, monospace; }
th, td { padding: .25rem .5rem; white-space: pre; text-align: left; border-bottom: 1px solid var(--rule); }
th { background: var(--head); cursor: help; font-weight: 600; }
tbody tr:nth-child(even) td { background-color: var(--stripe); }
td.share, th.share { text-align: right; min-width: 3.5em; }
tbody tr td.share {
  background-image: linear-gradient(to right, var(--bar) var(--pct), transparent var(--pct));
}
dl { display: grid; grid-template-columns: max-content 1fr; gap: .1rem .75rem; margin: .75rem 0; }
dt { font-family: ui-monospace, Menlo, Consolas, monospace; font-weight: 600; text-align: right; }
dd { margin: 0; }
.note { margin: .5rem 0; color: var(--faint); }
footer { margin-top: 2rem; padding-top: .75rem; border-top: 1px solid var(--rule); color: var(--faint); }
)";

// Text for the page: HTML-escaped, so that nothing from a game file or the
// winners file can be markup.
std::string Escaped(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (char c : utf8) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// A cell's report text as the page shows it: control bytes as "?", code
// page 437 decoded, escaped.
std::string CellText(std::string_view cell) { return Escaped(Cp437ToUtf8(AsInReport(cell))); }

// Whether the heading's column holds a leader's share, drawn as a bar.
bool IsShare(std::string_view heading) { return heading == "A%" || heading == "C%"; }

void AppendTable(std::string& page, std::string_view id, std::string_view title,
                 const std::vector<ColumnHeading>& headings, const std::vector<LegendEntry>& legend,
                 std::string_view note, const std::vector<std::vector<std::string>>& rows) {
  page += "<section id=\"" + std::string(id) + "\">\n<h2>" + Escaped(title) + "</h2>\n";
  page += "<div class=\"scroll\"><table id=\"" + std::string(id) + "-table\">\n<thead><tr>";
  for (const ColumnHeading& heading : headings) {
    page += "<th scope=\"col\"";
    if (IsShare(heading.Text)) page += " class=\"share\"";
    page += " title=\"" + Escaped(HeadingTitle(heading, legend)) + "\">" + Escaped(heading.Text) +
            "</th>";
  }
  page += "</tr></thead>\n<tbody>\n";
  for (const std::vector<std::string>& cells : rows) {
    page += "<tr>";
    for (size_t column = 0; column < cells.size(); ++column) {
      const std::string text = CellText(cells[column]);
      if (IsShare(headings[column].Text)) {
        // The bar is as wide as the share: a blank cell (0) has none.
        const bool blank = text.find_first_not_of(' ') == std::string::npos;
        page += "<td class=\"share\" style=\"--pct:" + (blank ? std::string("0") : text) + "%\">" +
                text + "</td>";
      } else {
        page += "<td>" + text + "</td>";
      }
    }
    page += "</tr>\n";
  }
  page += "</tbody>\n</table></div>\n<dl class=\"legend\">\n";
  for (const LegendEntry& entry : legend) {
    page += "<dt>" + Escaped(entry.Abbreviation) + "</dt><dd>" + Escaped(entry.Words) + "</dd>\n";
  }
  page += "</dl>\n<p class=\"note\">Note " + Escaped(note) + "</p>\n</section>\n";
}

}  // namespace

std::string WebPage(const ReportContents& contents) {
  std::vector<std::vector<std::string>> games;
  for (int number = 1; number <= kGameCount; ++number) {
    const GameRow& row = contents.Games.Rows[number];
    if (!row.GameKind.empty()) games.push_back(GameRowCells(number, row));
  }
  std::vector<std::vector<std::string>> players;
  for (size_t position : contents.RankOrder) {
    players.push_back(PlayerRowCells(contents.Roster.Player(position)));
  }
  const ClockReading& generated = contents.Generated;
  std::string page =
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
      "<title>OF-STATS: Orbis Feud Status Table</title>\n<style>\n";
  page += kStyle;
  page += "</style>\n</head>\n<body>\n<header>\n<h1>OF-STATS</h1>\n";
  page += "<p>Orbis Feud Status Table &middot; Version " + Escaped(kVersion) + " &middot; " +
          Escaped(kAuthorCredit) + "</p>\n";
  page += "<p>Generated on <time datetime=\"" + Escaped(IsoTimeText(generated)) + "\">" +
          Escaped(generated.DateText) + " at " + Escaped(generated.TimeText) +
          "</time></p>\n</header>\n<main>\n";
  AppendTable(page, "games", "Games Table", GamesTableHeadings(), GamesTableLegend(),
              GamesTableNote(), games);
  AppendTable(page, "players", "Players Table", PlayersTableHeadings(), PlayersTableLegend(),
              PlayersTableNote(), players);
  std::string notice = DownloadNotice();
  notice.erase(notice.find_last_not_of(' ') + 1);
  page += "</main>\n<footer>\n<p>" + Escaped(Cp437ToUtf8(notice)) +
          "</p>\n</footer>\n</body>\n</html>\n";
  return page;
}

}  // namespace ofstats
