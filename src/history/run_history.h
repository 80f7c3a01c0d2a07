// The history: what the runs saw, kept from run to run in one file and
// bounded whatever the number of runs. It holds the last run's facts, each
// player's place and rank over the last kSeriesRuns runs and the last
// kKeptChanges changes, each with the time of the run that saw it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/run_options.h"
#include "history/run_changes.h"
#include "history/run_facts.h"
#include "history/run_facts_json.h"

namespace ofstats {

inline constexpr size_t kSeriesRuns = 30;
inline constexpr size_t kKeptChanges = 100;
// The version of the history's own format, and the most bytes a history
// may take (the largest that 50 full games and 300 players of the longest
// names give, with room to spare).
inline constexpr int kHistoryFormat = 1;
inline constexpr size_t kLongestHistory = 32u << 20;

// A change and the run that saw it.
struct RecordedChange {
  std::string RunTime;  // ISO 8601 with its offset
  Change What;
};

// A player's place and rank in each run of the history's RunTimes (absent
// where the player was not in the Players table).
struct PlayerSeries {
  std::string Name;
  std::vector<std::optional<size_t>> Places;
  std::vector<std::optional<float>> Ranks;
};

struct RunHistory {
  std::string Started;                  // the time of the first run it holds; empty: none
  std::vector<std::string> RunTimes;    // the last kSeriesRuns runs, oldest first
  RunFacts LastFacts;                   // what the last of them saw
  std::vector<PlayerSeries> Series;     // the last run's players, in its order
  std::vector<RecordedChange> Changes;  // newest first, at most kKeptChanges

  // Whether any run is recorded.
  bool Empty() const { return RunTimes.empty(); }
};

// The history after a run at `runTime` that saw `now`: the run's time and
// each of its players' place and rank added to the series (the oldest run
// dropped beyond kSeriesRuns, a player no longer in the Players table
// dropped with their series), the changes since the last run put first
// (none when no run is recorded), the oldest dropped beyond kKeptChanges.
// `changes` is what ChangesSince gave for `before` and `now`.
RunHistory AdvanceHistory(const RunHistory& before, const RunFacts& now, const std::string& runTime,
                          const std::vector<Change>& changes);

// {"run", "kind", "game", "hiddenGame", "slot", "player", "winners", "team",
//  "placeBefore", "placeNow", "rankBefore", "rankNow"}: as the history
// keeps a change and the data publishes it. "kind" is one of "game opened",
// "player joined", "game started", "game finished", "player eliminated",
// "game gone", "player moved", "player new", "player gone"; what a kind
// does not have is null (a place or rank of 0 too).
Json ToJson(const RecordedChange& change);

// The word of a change's kind, as ToJson gives it.
std::string_view ChangeKindName(ChangeKind kind);

// The kind that a word of ChangeKindName names; absent for any other word.
std::optional<ChangeKind> ChangeKindNamed(std::string_view name);

// The history as its file holds it: one JSON document in UTF-8 of the
// members "format" ("OF-STATS history"), "version", "started", "runs",
// "games", "series" and "changes". It keeps of the last run's facts only
// what the next run compares: each game as [number, hidden, class, slots],
// each slot as [slot, name, status]; the last run's Players table is its
// series, each as [name, places, ranks], whose last entries are the places
// and ranks of that run. Each change is a list of the values of ToJson, in
// their order.
std::string HistoryText(const RunHistory& history);

// Reads a history file's bytes (as HistoryText writes them) without
// building a document. Throws ErrorStop, naming the file as "The history
// NAME", when they cannot be read as a history: not JSON, another
// program's document, a newer format, a field of the wrong type or out of
// its bounds, more than kLongestHistory bytes or values.
RunHistory ReadHistory(std::string_view bytes, const std::string& name);

// The changes as a run with `options` publishes them: a hidden game's
// players are named only with DETAILED, whatever run recorded them.
std::vector<RecordedChange> PublishedChanges(const std::vector<RecordedChange>& changes,
                                             const RunOptions& options);

}  // namespace ofstats
