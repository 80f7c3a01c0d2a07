#include "publish/news_page.h"

#include <algorithm>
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

std::string MovementMark(const Movement& movement) {
  const std::string places = std::to_string(movement.Places);
  const std::string plural = movement.Places == 1 ? " place" : " places";
  switch (movement.Direction) {
    case Movement::Way::Up:
      return "<span class=\"move up\" title=\"Up " + places + plural +
             " since the last run\">\xE2\x96\xB2 " + places + "</span>";
    case Movement::Way::Down:
      return "<span class=\"move down\" title=\"Down " + places + plural +
             " since the last run\">\xE2\x96\xBC " + places + "</span>";
    case Movement::Way::New:
      return "<span class=\"move new\" title=\"New since the last run\">new</span>";
    case Movement::Way::Back:
      return "<span class=\"move new\" title=\"Back since the last run\">back</span>";
    case Movement::Way::None:
    case Movement::Way::Same:
      break;
  }
  return {};
}

std::string TrendLine(const PlayerSeries& series) {
  size_t best = 0;
  size_t worst = 0;
  std::string values;
  for (const std::optional<size_t>& place : series.Places) {
    if (!values.empty()) values += ", ";
    values += place ? std::to_string(*place) : "-";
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
  std::string svg = "<svg class=\"trend\" width=\"" + std::to_string(kTrendWidth) + "\" height=\"" +
                    std::to_string(kTrendHeight) + "\" viewBox=\"0 0 " +
                    std::to_string(kTrendWidth) + " " + std::to_string(kTrendHeight) +
                    "\" role=\"img\"><title>Place over the last " +
                    CountWords(series.Places.size(), "run", "runs") + ": " + values + "</title>";
  std::string points;
  auto endLine = [&] {
    if (points.find(' ') != std::string::npos) {
      svg += "<polyline points=\"" + points +
             "\" fill=\"none\" stroke=\"currentColor\" stroke-width=\"1.5\"/>";
    }
    points.clear();
  };
  for (size_t i = 0; i < series.Places.size(); ++i) {
    if (!series.Places[i]) {
      endLine();
      continue;
    }
    if (!points.empty()) points += ' ';
    points += std::to_string(first + step * static_cast<int>(i)) + "," +
              std::to_string(y(*series.Places[i]));
  }
  endLine();
  if (!series.Places.empty() && series.Places.back()) {
    svg += "<circle cx=\"" + std::to_string(kTrendWidth - kEdge) + "\" cy=\"" +
           std::to_string(y(*series.Places.back())) + "\" r=\"2\" fill=\"currentColor\"/>";
  }
  return svg + "</svg>";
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
  std::string trend = MovementMark(MovementOf(history, name));
  if (const PlayerSeries* series = SeriesOf(history, name)) trend += TrendLine(*series);
  return trend;
}

}  // namespace ofstats
