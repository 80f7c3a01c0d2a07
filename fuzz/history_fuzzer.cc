// Fuzzes the reading of a history file: any bytes either read as a history
// or give the error stop that names the file, nothing else escapes. A
// history that reads is written again and reads back as the same text, and
// a run that follows it advances it within its bounds.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "common/error_stop.h"
#include "history/run_changes.h"
#include "history/run_history.h"

namespace {

[[noreturn]] void Finding(const char* what) {
  std::fprintf(stderr, "%s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  ofstats::RunHistory history;
  try {
    history = ofstats::ReadHistory(std::string(bytes), "h.json");
  } catch (const ofstats::ErrorStop& stop) {
    if (std::string(stop.what()).rfind("The history h.json ", 0) != 0) {
      Finding("an error stop that does not name the history");
    }
    return 0;
  }
  // A run claims the history before it writes it: one of the first format
  // takes its identity then.
  ofstats::ClaimHistory(
      history, history.GameDirectory.empty() ? "/orbis" : history.GameDirectory,
      [] { return std::string("00000000-0000-4000-8000-000000000000"); }, "h.json");
  const std::string text = ofstats::HistoryText(history);
  ofstats::RunHistory again;
  try {
    again = ofstats::ReadHistory(text, "h.json");
  } catch (const ofstats::ErrorStop&) {
    Finding("a history written from one read does not read back");
  }
  if (ofstats::HistoryText(again) != text) Finding("a history reads back as another");
  // The run after it sees the same facts but the first game gone.
  ofstats::RunFacts now = history.LastFacts;
  if (!now.Games.empty()) now.Games.erase(now.Games.begin());
  const ofstats::RunHistory next = ofstats::AdvanceHistory(
      history, now, ofstats::RunStamp{"2026-12-25T04:30:00+01:00"},
      ofstats::ChangesSince(history.LastFacts, now, ofstats::ListedEarlier(history)),
      ofstats::RunOptions{});
  if (next.Runs.size() > ofstats::kSeriesRuns || next.News.size() > ofstats::kNewsRuns) {
    Finding("a history beyond its bounds");
  }
  for (const ofstats::PlayerSeries& series : next.Series) {
    if (series.Places.size() != next.Runs.size()) Finding("a series apart from the runs");
  }
  if (next.LastRun != history.LastRun + 1) Finding("a run not numbered after the last");
  return 0;
}
