#include "publish/news_page.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <vector>

#include "publish/change_words.h"
#include "publish/html_text.h"

namespace ofstats {

namespace {

constexpr std::string_view kNewsStyle =
    R"(#news ul { margin: .25rem 0 0; padding-left: 1.25rem; max-width: 48rem; }
#news li { overflow-wrap: anywhere; }
.move { display: inline-block; margin-left: .35em; font-size: 12px; font-weight: 600; white-space: nowrap; }
.move.up { color: #1f7a35; }
.move.down { color: #b3261e; }
.move.new { color: var(--faint); }
@media (prefers-color-scheme: dark) { .move.up { color: #7bd88f; } .move.down { color: #ff8a80; } }
.trend { display: block; margin-top: .2rem; color: var(--faint); }
)";

// The SVG's size, and where a place stands in it: the player's best place
// at the top, the worst at the bottom, the runs spread over the width, the
// last at the right edge.
constexpr int kTrendWidth = 90;
constexpr int kTrendHeight = 20;
constexpr int kEdge = 2;
constexpr int kTop = 3;
constexpr int kDrop = kTrendHeight - 2 * kTop;

void AppendWhole(std::string& out, size_t number) {
  char digits[24];
  const std::to_chars_result written = std::to_chars(digits, digits + sizeof digits, number);
  out.append(digits, written.ptr);
}

void AppendWhole(std::string& out, int number) {
  char digits[16];
  const std::to_chars_result written = std::to_chars(digits, digits + sizeof digits, number);
  out.append(digits, written.ptr);
}

void AppendMovementMark(std::string& out, const Movement& movement) {
  const bool up = movement.Direction == Movement::Way::Up;
  switch (movement.Direction) {
    case Movement::Way::Up:
    case Movement::Way::Down:
      out += up ? "<span class=\"move up\" title=\"Up " : "<span class=\"move down\" title=\"Down ";
      AppendWhole(out, movement.Places);
      out += movement.Places == 1 ? " place" : " places";
      out += up ? " since the last run\">\xE2\x96\xB2 " : " since the last run\">\xE2\x96\xBC ";
      AppendWhole(out, movement.Places);
      out += "</span>";
      return;
    case Movement::Way::New:
      out += "<span class=\"move new\" title=\"New since the last run\">new</span>";
      return;
    case Movement::Way::Back:
      out += "<span class=\"move new\" title=\"Back since the last run\">back</span>";
      return;
    case Movement::Way::None:
    case Movement::Way::Same:
      return;
  }
}

void AppendTrendLine(std::string& out, const PlayerSeries& series) {
  size_t best = 0;
  size_t worst = 0;
  for (const std::optional<size_t>& place : series.Places) {
    if (!place) continue;
    best = best == 0 ? *place : std::min(best, *place);
    worst = std::max(worst, *place);
  }
  const auto y = [&](size_t place) {
    if (worst == best) return kTrendHeight / 2;
    return kTop + static_cast<int>((place - best) * kDrop / (worst - best));
  };
  const int runs = static_cast<int>(series.Places.size());
  const int step = runs > 1 ? (kTrendWidth - 2 * kEdge) / (runs - 1) : 0;
  const int first = kTrendWidth - kEdge - step * (runs - 1);
  out += "<svg class=\"trend\" width=\"";
  AppendWhole(out, kTrendWidth);
  out += "\" height=\"";
  AppendWhole(out, kTrendHeight);
  out += "\" viewBox=\"0 0 ";
  AppendWhole(out, kTrendWidth);
  out += ' ';
  AppendWhole(out, kTrendHeight);
  out += "\" role=\"img\"><title>Place over the last ";
  out += CountWords(series.Places.size(), "run", "runs");
  out += ": ";
  const char* gap = "";
  for (const std::optional<size_t>& place : series.Places) {
    out += gap;
    gap = ", ";
    place ? AppendWhole(out, *place) : void(out += '-');
  }
  out += "</title>";
  // Each stretch of runs with a place is one polyline, drawn when it has
  // two points or more.
  for (size_t i = 0; i < series.Places.size();) {
    if (!series.Places[i]) {
      ++i;
      continue;
    }
    size_t end = i;
    while (end < series.Places.size() && series.Places[end]) ++end;
    if (end - i >= 2) {
      out += "<polyline points=\"";
      for (size_t at = i; at < end; ++at) {
        if (at > i) out += ' ';
        AppendWhole(out, first + step * static_cast<int>(at));
        out += ',';
        AppendWhole(out, y(*series.Places[at]));
      }
      out += "\" fill=\"none\" stroke=\"currentColor\" stroke-width=\"1.5\"/>";
    }
    i = end;
  }
  if (!series.Places.empty() && series.Places.back()) {
    out += "<circle cx=\"";
    AppendWhole(out, kTrendWidth - kEdge);
    out += "\" cy=\"";
    AppendWhole(out, y(*series.Places.back()));
    out += "\" r=\"2\" fill=\"currentColor\"/>";
  }
  out += "</svg>";
}

}  // namespace

std::string_view NewsStyle() { return kNewsStyle; }

std::string NewsSection(const RunNews& news) {
  std::string section = "<section id=\"news\">\n";
  if (!news.LastRunTime) {
    return section +
           "<h2>Since the last run</h2>\n<p>The history begins with this run: no change to "
           "tell yet.</p>\n</section>\n";
  }
  section += "<h2>Since <time datetime=\"" + Escaped(*news.LastRunTime) + "\">" +
             Escaped(RunTimeWords(*news.LastRunTime)) + "</time></h2>\n";
  if (news.ClockBehind) section += "<p>" + Escaped(ClockBehindWords(*news.LastRunTime)) + "</p>\n";
  if (news.Latest == nullptr) return section + "<p>No change.</p>\n</section>\n";
  section += "<ul class=\"changes\">\n";
  for (const std::string& line : NewsLines(news.Latest->Changes)) {
    section += "<li>" + Escaped(line) + "</li>\n";
  }
  return section + "</ul>\n</section>\n";
}

std::string PlayerTrend(const RunHistory& history, const std::string& name) {
  std::string trend;
  AppendPlayerTrend(trend, history, name, 0);
  return trend;
}

void AppendPlayerTrend(std::string& out, const RunHistory& history, const std::string& name,
                       size_t place) {
  const PlayerSeries* series = SeriesOf(history, name, place);
  AppendMovementMark(out, MovementOf(series));
  if (series != nullptr) AppendTrendLine(out, *series);
}

}  // namespace ofstats
