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

// The SVG's size, its margin at the sides, at the top and at the bottom,
// and the height the places are spread over.
constexpr int kTrendWidth = 90;
constexpr int kTrendHeight = 20;
constexpr int kEdge = 2;
constexpr int kTop = 3;
constexpr int kDrop = kTrendHeight - 2 * kTop;

void PutMovementMark(TextRoom& out, const Movement& movement) {
  const bool up = movement.Direction == Movement::Way::Up;
  switch (movement.Direction) {
    case Movement::Way::Up:
    case Movement::Way::Down:
      out.Put(up ? "<span class=\"move up\" title=\"Up "
                 : "<span class=\"move down\" title=\"Down ");
      out.PutWhole(movement.Places);
      out.Put(movement.Places == 1 ? " place" : " places");
      out.Put(up ? " since the last run\">\xE2\x96\xB2 " : " since the last run\">\xE2\x96\xBC ");
      out.PutWhole(movement.Places);
      out.Put("</span>");
      return;
    case Movement::Way::New:
      out.Put("<span class=\"move new\" title=\"New since the last run\">new</span>");
      return;
    case Movement::Way::Back:
      out.Put("<span class=\"move new\" title=\"Back since the last run\">back</span>");
      return;
    case Movement::Way::None:
    case Movement::Way::Same:
      return;
  }
}

// Where the places of a series stand in the SVG: the player's best place
// at the top, the worst at the bottom, the runs spread over the width, the
// last at the right edge.
class TrendScale {
 public:
  explicit TrendScale(const std::vector<std::optional<size_t>>& places) {
    for (const std::optional<size_t>& place : places) {
      if (!place) continue;
      best_ = best_ == 0 ? *place : std::min(best_, *place);
      worst_ = std::max(worst_, *place);
    }
    const int runs = static_cast<int>(places.size());
    step_ = runs > 1 ? (kTrendWidth - 2 * kEdge) / (runs - 1) : 0;
    first_ = kTrendWidth - kEdge - step_ * (runs - 1);
  }

  int X(size_t run) const { return first_ + step_ * static_cast<int>(run); }

  int Y(size_t place) const {
    if (worst_ == best_) return kTrendHeight / 2;
    return kTop + static_cast<int>((place - best_) * kDrop / (worst_ - best_));
  }

 private:
  size_t best_ = 0;
  size_t worst_ = 0;
  int step_ = 0;
  int first_ = 0;
};

// <title>: the number of runs and each run's place, "-" where there is none.
void PutTrendTitle(TextRoom& out, const std::vector<std::optional<size_t>>& places) {
  out.Put("<title>Place over the last ", Decimal(places.size()),
          places.size() == 1 ? " run" : " runs");
  if (places.empty()) out.Put(": ");
  for (size_t run = 0; run < places.size(); ++run) {
    // The colon stands before the first place, a comma before each other.
    const std::string_view before = run == 0 ? ": " : ", ";
    places[run] ? out.Put(before, Decimal(*places[run])) : out.Put(before, '-');
  }
  out.Put("</title>");
}

// Each stretch of runs with a place is one polyline, drawn when it has two
// points or more.
void PutTrendPolylines(TextRoom& out, const std::vector<std::optional<size_t>>& places,
                       const TrendScale& scale) {
  for (size_t i = 0; i < places.size();) {
    if (!places[i]) {
      ++i;
      continue;
    }
    size_t end = i;
    while (end < places.size() && places[end]) ++end;
    if (end - i >= 2) {
      out.Put("<polyline points=\"");
      out.Put(Decimal(scale.X(i)), ',', Decimal(scale.Y(*places[i])));
      for (size_t at = i + 1; at < end; ++at) {
        out.Put(' ', Decimal(scale.X(at)), ',', Decimal(scale.Y(*places[at])));
      }
      out.Put("\" fill=\"none\" stroke=\"currentColor\" stroke-width=\"1.5\"/>");
    }
    i = end;
  }
}

void PutTrendLine(TextRoom& out, const PlayerSeries& series) {
  const std::vector<std::optional<size_t>>& places = series.Places;
  const TrendScale scale(places);
  out.Put("<svg class=\"trend\" width=\"");
  out.PutWhole(kTrendWidth);
  out.Put("\" height=\"");
  out.PutWhole(kTrendHeight);
  out.Put("\" viewBox=\"0 0 ");
  out.PutWhole(kTrendWidth);
  out.Put(' ');
  out.PutWhole(kTrendHeight);
  out.Put("\" role=\"img\">");
  PutTrendTitle(out, places);
  PutTrendPolylines(out, places, scale);
  if (!places.empty() && places.back()) {
    out.Put("<circle cx=\"");
    out.PutWhole(kTrendWidth - kEdge);
    out.Put("\" cy=\"");
    out.PutWhole(scale.Y(*places.back()));
    out.Put("\" r=\"2\" fill=\"currentColor\"/>");
  }
  out.Put("</svg>");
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
  {
    TextRoom room(trend, PlayerTrendBytes(history.Runs.size()));
    PutPlayerTrend(room, history, name, 0);
  }  // the room given back
  return trend;
}

void PutPlayerTrend(TextRoom& out, const RunHistory& history, const std::string& name,
                    size_t place) {
  const PlayerSeries* series = SeriesOf(history, name, place);
  PutMovementMark(out, MovementOf(series));
  if (series != nullptr) PutTrendLine(out, *series);
}

}  // namespace ofstats
