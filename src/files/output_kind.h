// What each file a run writes is, as its messages name it: "The web page
// page.html cannot be written (...); an earlier web page is left as it
// was." A new kind of output is one line here.
#pragma once

#include <string_view>

namespace ofstats {

struct OutputKind {
  // What the file is, after "The " or "the ": "web page".
  std::string_view Noun;
  // What is left as it was when this file alone was to be replaced and is
  // not: "an earlier web page".
  std::string_view Earlier;
};

inline constexpr OutputKind kReportOutput{"report", "an earlier report"};
inline constexpr OutputKind kWebPageOutput{"web page", "an earlier web page"};
inline constexpr OutputKind kDataOutput{"data", "the earlier data"};
inline constexpr OutputKind kHistoryOutput{"history", "the earlier history"};
inline constexpr OutputKind kFeedOutput{"feed", "an earlier feed"};
inline constexpr OutputKind kNewsOutput{"news bulletin", "an earlier news bulletin"};
inline constexpr OutputKind kColourNewsOutput{"colour bulletin", "an earlier colour bulletin"};

}  // namespace ofstats
