// The history: one board's story, kept from run to run in one file and
// bounded whatever the number of runs. It has an identity of its own and
// the game directory it was started in, numbers its runs, and holds the
// last run's facts, each player's place and rank over the last kSeriesRuns
// runs, and the news of the last kNewsRuns runs that saw a change.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "common/run_options.h"
#include "facts/run_facts.h"
#include "facts/run_facts_json.h"
#include "history/run_changes.h"

namespace ofstats {

inline constexpr size_t kSeriesRuns = 30;
// The runs whose news the history keeps: as many as the feed shows.
inline constexpr size_t kNewsRuns = 50;
// The version of the history's own format, and the most bytes a history
// may take (the largest that 50 full games, the players of 30 runs and
// the news of 50 runs give, with room to spare).
inline constexpr int kHistoryFormat = 2;
inline constexpr size_t kLongestHistory = 32u << 20;

// One run the history remembers: its number (from 1) and its time, ISO
// 8601 with its offset.
struct RunMark {
  uint64_t Number = 0;
  std::string Time;
};

// The news of one run that saw a change. An entry carried over from a
// history of the first format is one change of an earlier run, with the id
// the feed published it under, and no run number.
struct NewsRun {
  RunMark Run;
  // The run's clock read earlier than the time of the run before it,
  // which is kept here.
  std::optional<std::string> ClockBehind;
  std::string CarriedId;  // an entry of the first format: its feed id
  std::vector<Change> Changes;
};

// A player's place and rank in each run of the history's Runs (absent
// where the Players table did not list them).
struct PlayerSeries {
  std::string Name;
  std::vector<std::optional<size_t>> Places;
  std::vector<std::optional<float>> Ranks;
};

struct RunHistory {
  std::string Identity;       // a random UUID, "xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx"
  std::string GameDirectory;  // the full path of the game directory it began in
  std::string Started;        // the time of the first run; empty: none
  uint64_t LastRun = 0;       // the number of the last run; 0: none yet
  std::vector<RunMark> Runs;  // the last kSeriesRuns runs, oldest first
  // What the last of them saw, as far as the next run compares it: every
  // game, and each player's name, place and rank.
  RunFacts LastFacts;
  // Every player listed in any of Runs: first the last run's, in its
  // order, then the others by name.
  std::vector<PlayerSeries> Series;
  std::vector<NewsRun> News;  // newest first, at most kNewsRuns

  // Whether any run is recorded.
  bool Empty() const { return Runs.empty(); }
};

// Makes `history` the story of the board in `gameDirectory` (a full path):
// a history that holds no run yet, or one read in the first format, takes
// `newIdentity()` and that directory. Throws ErrorStop, naming the history
// as "The history NAME", both directories and how to start afresh, when it
// was begun in another game directory; nothing is replaced then.
void ClaimHistory(RunHistory& history, const std::string& gameDirectory,
                  const std::function<std::string()>& newIdentity, const std::string& name);

// The names of every player the history remembers in any of the runs it
// keeps after the next one (its oldest goes when it holds kSeriesRuns):
// views of its series' names, good while the history stands unchanged.
std::set<std::string_view> ListedEarlier(const RunHistory& history);

// What a run tells the history of itself.
struct RunStamp {
  std::string Time;  // ISO 8601 with its offset
  // The run's clock reads earlier than the last run's (ClockReadsEarlier).
  bool ClockBehind = false;
};

// Whether the time `now` lies before the time `last` (both ISO 8601 with
// offsets, compared as instants); false when either cannot be read.
bool ClockReadsEarlier(const std::string& now, const std::string& last);

// The history after a run stamped `stamp` that saw `now`, advanced in
// place (take it by moving it in): the run numbered after the last and its
// time added (the oldest dropped beyond kSeriesRuns); each player's place
// and rank added to their series, a player not listed getting none (a
// series with no place left is dropped); `changes` (what ChangesSince
// gave) made the run's news entry, first, unless there are none or no run
// was recorded before (the oldest entries dropped beyond kNewsRuns). The
// earlier news and facts are kept as a run with `options` shows them:
// without DETAILED, a hidden game's players are named in none of them.
RunHistory AdvanceHistory(RunHistory history, const RunFacts& now, const RunStamp& stamp,
                          const std::vector<Change>& changes, const RunOptions& options);

// {"kind", "game", "hiddenGame", "slot", "player", "winners", "team",
//  "placeBefore", "placeNow", "rankBefore", "rankNow"}: as the history
// keeps a change and the data publishes it. "kind" is one of the words of
// ChangeKindName; what a kind does not have is null (a place or rank of 0
// too). Written into `out`.
void WriteJson(JsonWriter& out, const Change& change);

// The word of a change's kind: "game opened", "player joined", "game
// started", "game finished", "player eliminated", "game gone", "first
// place", "rank changed", "entered top ten", "left top ten", "player new",
// "player back", "player gone", "biggest climb", "biggest fall", "player
// moved".
std::string_view ChangeKindName(ChangeKind kind);

// The kind that a word of ChangeKindName names; absent for any other word.
std::optional<ChangeKind> ChangeKindNamed(std::string_view name);

// The history as its file holds it: one JSON document in UTF-8 of the
// members "format" ("OF-STATS history"), "version", "identity",
// "directory", "started", "lastRun", "runs", "games", "series" and "news".
// It keeps of the last run's facts only what the next run compares: each
// game as [number, hidden, class, slots], each slot as [slot, name,
// status]; each run as [number, time]; the last run's Players table is its
// series' last entries. Each news entry is [number, time, clockBehind,
// carriedId, changes], each change a list of the values of WriteJson, in
// their order.
std::string HistoryText(const RunHistory& history);

// Reads a history file's bytes (as HistoryText writes them, or as the
// first format did) without building a document. Throws ErrorStop, naming
// the file as "The history NAME", when they cannot be read as a history:
// not JSON, another program's document, a newer format, a field of the
// wrong type or out of its bounds, more than kLongestHistory bytes or
// values. A history of the first format comes with no identity, directory
// or run numbers; its changes become news entries of their own that keep
// the feed ids they were published under.
RunHistory ReadHistory(std::string bytes, const std::string& name);

// The bytes ReadHistory adds after a history's own to read it: a caller
// that leaves room for them (beyond the string's end) spares it a copy.
inline constexpr size_t kHistoryReadingRoom = 16;

// Makes `change` as a run with `options` publishes it, in place: a hidden
// game's players are named only with DETAILED, whatever run recorded them.
void Publish(Change& change, const RunOptions& options);

}  // namespace ofstats
