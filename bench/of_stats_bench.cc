// Benchmarks of the run's pipeline, in process: reading the game files with
// their standings, looking a player up in a long winners file, and whole
// QUIET runs on the worst-case directory and on the sample game.
//
//   of-stats-bench [benchmark flags]        runs the benchmarks
//   of-stats-bench --make-worst-case DIR [PAIRS [lf]]
//                                           writes the worst-case directory,
//                                           its winners file of PAIRS pairs
//                                           (100,000), with line feeds alone
//                                           when "lf" follows
//
// The clock is a fake one, so no run waits; the scratch directories are made
// under TMPDIR (bench/run-whole.sh points it at a memory file system when
// there is one, so the report's flush to disk does not swamp the figures).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "common/console.h"
#include "common/progress.h"
#include "games/game_file_reader.h"
#include "platform/disk_directory.h"
#include "ranking/line_end_search.h"
#include "ranking/winners_file.h"
#include "report/column_writer.h"
#include "run/run.h"
#include "standings/game_standings.h"
#include "standings/player_roster.h"
#include "support/fake_clock.h"
#include "support/memory_directory.h"
#include "support/scratch_directory.h"
#include "support/string_sink.h"
#include "support/whole_run.h"
#include "worst_case.h"

using ofstats::testing::StringSink;

namespace ofstats::bench {
namespace {

using ofstats::testing::FakeClock;
using ofstats::testing::MemoryDirectory;
using ofstats::testing::RunRecord;
using ofstats::testing::RunWhole;
using ofstats::testing::ScratchDirectory;

// A fixed moment: 15 June 2026, 12:00:00.25.
FakeClock MakeClock() { return FakeClock(6, 15, 2026, 43200.25); }

// The directories, made once per process and removed when it ends.
struct WorstCaseScratch : ScratchDirectory {
  WorstCaseScratch() { WriteWorstCaseDirectory(Path()); }
};
struct SampleScratch : ScratchDirectory {
  SampleScratch() { CopyDirectoryFiles(OF_STATS_SOURCE_DIR "/examples/sample-game", Path()); }
};

const ScratchDirectory& WorstCaseDirectory() {
  static const WorstCaseScratch directory;
  return directory;
}

const ScratchDirectory& SampleDirectory() {
  static const SampleScratch directory;
  return directory;
}

const ScratchDirectory& DirectoryOf(int which) {
  return which == 0 ? WorstCaseDirectory() : SampleDirectory();
}

const char* LabelOf(int which) { return which == 0 ? "worst case" : "sample"; }

size_t FileSize(const ScratchDirectory& directory, const std::string& name) {
  return directory.Exists(name) ? directory.ReadFile(name).size() : 0;
}

size_t GameBytes(const ScratchDirectory& directory) {
  size_t bytes = 0;
  for (int g = 1; g <= 50; ++g) bytes += FileSize(directory, GameFileName(g));
  return bytes;
}

// How many players the games of a directory hold.
size_t PlayerCount(const ScratchDirectory& scratch) {
  DiskDirectory directory(scratch.Path());
  FakeClock clock = MakeClock();
  StringSink sink;
  Console console(sink);
  Progress progress(console, clock, true);
  RunOptions options;
  GameTable table = ReadAllGames(directory, clock, progress);
  PlayerRoster roster;
  for (const GameStateAndSlots& game : table.Games) RecordGame(game, options, roster);
  return roster.Count();
}

// Reading every game file with its standings and roster (QUIET).
void BM_ReadGames(benchmark::State& state) {
  const ScratchDirectory& scratch = DirectoryOf(static_cast<int>(state.range(0)));
  DiskDirectory directory(scratch.Path());
  FakeClock clock = MakeClock();
  StringSink sink;
  Console console(sink);
  Progress progress(console, clock, true);
  RunOptions options;
  size_t players = 0;
  for (auto _ : state) {
    GameTable table = ReadAllGames(directory, clock, progress);
    PlayerRoster roster;
    for (const GameStateAndSlots& game : table.Games) {
      DeriveStandings(game.StateCode, game.Slots, options, table.Rows[game.GameNumber]);
      RecordGame(game, options, roster);
    }
    players = roster.Count();
    benchmark::DoNotOptimize(table);
  }
  state.SetLabel(LabelOf(static_cast<int>(state.range(0))) + std::string(", ") +
                 std::to_string(players) + " players");
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(GameBytes(scratch)));
}
BENCHMARK(BM_ReadGames)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The winners file of `pairs` pairs, made once per kind and size: the
// worst case (kind 0), its names of many lengths (kind 1) or its names
// alike to the players' (kind 2).
const std::string& WinnersBytes(long pairs, int kind = 0) {
  static std::map<std::pair<long, int>, std::string> files;
  std::string& bytes = files[{pairs, kind}];
  if (bytes.empty()) {
    bytes = kind == 0   ? WorstCaseWinnersFile(pairs)
            : kind == 1 ? ManyLengthsWinnersFile(pairs)
                        : AlikeNamesWinnersFile(pairs);
  }
  return bytes;
}

const char* KindLabel(int kind) {
  return kind == 0 ? "worst case" : kind == 1 ? "names of many lengths" : "names alike";
}

std::vector<std::string> WorstCaseNames() {
  std::vector<std::string> names;
  for (int n = 1; n <= kWorstCasePlayers; ++n) names.push_back(WorstCasePlayerName(n));
  return names;
}

// Looks the worst-case players up in the winners file of `directory`, read
// as `reading` says, on every iteration of `state`; the file names them
// only in its last pairs, so it is read whole, once an iteration. Marks the
// benchmark failed when the last pair was not found.
void LookUpEachIteration(benchmark::State& state, Directory& directory,
                         const WinnersReading& reading) {
  const std::vector<std::string> names = WorstCaseNames();
  float rank = 0;
  for (auto _ : state) {
    WinnersFile winners(directory, names, reading);
    rank = winners.LookUpRank(names.front());
    benchmark::DoNotOptimize(rank);
  }
  if (rank != 1) state.SkipWithError("the last pair was not found");
}

// The bytes and lines of `bytes` per second, for `state`'s iterations.
void CountRates(benchmark::State& state, const std::string& bytes, long pairs) {
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(bytes.size()));
  state.counters["lines/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * 2 * static_cast<double>(pairs),
                         benchmark::Counter::kIsRate);
}

// The ranks of all 300 worst-case players from a winners file that names
// them only in its last pairs, its line ends found by `search`: the whole
// file is read, once. Arg 0 is 0 to read the worst-case directory's file
// (100,000 pairs) from disk, 1 to read one of Arg 1 pairs from memory.
void BM_LookUpRank(benchmark::State& state, const LineEndSearch& search) {
  const bool fromMemory = state.range(0) == 1;
  const long pairs = fromMemory ? static_cast<long>(state.range(1)) : kWorstCasePairs;
  DiskDirectory disk(WorstCaseDirectory().Path());
  // A directory in memory: the cost of the system calls drops out, what is
  // left is the program's own work on the bytes (and their copy into the
  // read buffer).
  MemoryDirectory memory;
  memory.Files[kWinnersFileName] = WinnersBytes(pairs);
  Directory& directory = fromMemory ? static_cast<Directory&>(memory) : disk;
  LookUpEachIteration(state, directory, {.Search = &search});
  state.SetLabel(std::string(fromMemory ? "from memory, " : "from disk, ") + std::to_string(pairs) +
                 " pairs");
  CountRates(state, memory.Files[kWinnersFileName], pairs);
}

// The same from memory, read in up to Arg 0 parts side by side as a run
// reads a large file (parts of at least 2 MiB, each on a thread of its own),
// from a file of Arg 1 pairs.
void BM_ReadInParts(benchmark::State& state, const LineEndSearch& search) {
  const auto parts = static_cast<size_t>(state.range(0));
  const long pairs = static_cast<long>(state.range(1));
  MemoryDirectory memory;
  memory.Files[kWinnersFileName] = WinnersBytes(pairs);
  LookUpEachIteration(state, memory, {.Search = &search, .Parts = parts});
  state.SetLabel("up to " + std::to_string(parts) + " parts, " + std::to_string(pairs) + " pairs");
  CountRates(state, memory.Files[kWinnersFileName], pairs);
}

// How fast one core scans a large winners file in memory (Arg 2 pairs of
// kind Arg 1, as WinnersBytes), in bytes a second: Arg 0 is 0 for the pass
// over the pairs (the file in one part, as its first part is read), 1 for
// the pass over every line (nearly all of the file as one part after the
// first, read on this thread, for both parities at once: the plain way
// matches its pairs twice).
void BM_ScanRate(benchmark::State& state, const LineEndSearch& search) {
  const bool everyLine = state.range(0) == 1;
  const int kind = static_cast<int>(state.range(1));
  const long pairs = static_cast<long>(state.range(2));
  MemoryDirectory memory;
  memory.Files[kWinnersFileName] = WinnersBytes(pairs, kind);
  WinnersReading reading{.Search = &search};
  if (everyLine) {
    // A first part of one block, and the rest of the file after it.
    reading.Parts = 2;
    reading.PartBytes = kSearchBlock;
    reading.LastPartFirst = true;
  }
  LookUpEachIteration(state, memory, reading);
  state.SetLabel(std::string(everyLine ? "every line, " : "the pairs, ") + KindLabel(kind) + ", " +
                 std::to_string(pairs) + " pairs");
  CountRates(state, memory.Files[kWinnersFileName], pairs);
}

// Each benchmark of `run` once for each way of finding the line ends that
// this processor runs: NAME/<way>/<args>.
template <class Run>
benchmark::internal::Benchmark* RegisterForEachWay(const char* name, const LineEndSearch& search,
                                                   Run run) {
  return benchmark::RegisterBenchmark(
      (std::string(name) + "/" + std::string(search.Name)).c_str(),
      [&search, run](benchmark::State& state) {
        if (!search.Supported()) {
          state.SkipWithError("this processor does not run this search");
          return;
        }
        run(state, search);
      });
}

// The winners benchmarks for each way of finding the line ends:
// BM_LookUpRank/<way>/<from memory>/<pairs>,
// BM_ReadInParts/<way>/<parts>/<pairs> and
// BM_ScanRate/<way>/<every line>/<kind>/<pairs>.
void RegisterWinnersBenchmarks() {
  for (const LineEndSearch& search : LineEndSearches()) {
    RegisterForEachWay("BM_LookUpRank", search, BM_LookUpRank)
        ->Args({0, kWorstCasePairs})
        ->Args({1, 100000})
        ->Args({1, 1000000})
        ->Unit(benchmark::kMillisecond);
    RegisterForEachWay("BM_ReadInParts", search, BM_ReadInParts)
        ->Args({4, 1000000})
        ->Args({2, 1000000})
        ->Args({4, 10000000})
        ->Args({2, 10000000})
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    RegisterForEachWay("BM_ScanRate", search, BM_ScanRate)
        ->ArgsProduct({{0, 1}, {0, 1, 2}, {1000000}})
        ->Unit(benchmark::kMillisecond);
  }
}

// A whole run through the program's entry, as `of-stats QUIET` (Arg 1 = 0)
// or without QUIET (Arg 1 = 1: the console is a string and the fake clock
// moves on when the pacing sleeps, so this is the processor's share of a
// paced run). The report is written and put in place on every run.
void BM_Run(benchmark::State& state) {
  const int which = static_cast<int>(state.range(0));
  const bool paced = state.range(1) == 1;
  const ScratchDirectory& scratch = DirectoryOf(which);
  DiskDirectory directory(scratch.Path());
  const std::vector<std::string> arguments =
      paced ? std::vector<std::string>{} : std::vector<std::string>{"QUIET"};
  int status = 0;
  for (auto _ : state) {
    FakeClock clock = MakeClock();
    const RunRecord run = RunWhole(directory, arguments, clock);
    status = run.Status;
    benchmark::DoNotOptimize(run.Output);
  }
  if (status != 0) state.SkipWithError("the run did not end with status 0");
  // The bytes read: the game files once, the winners file once per player.
  const size_t winners = FileSize(scratch, kWinnersFileName);
  state.SetLabel(std::string(LabelOf(which)) + (paced ? ", paced by a fake clock" : ", QUIET"));
  state.counters["report bytes"] = static_cast<double>(FileSize(scratch, kReportName));
  state.SetBytesProcessed(
      static_cast<int64_t>(state.iterations()) *
      static_cast<int64_t>(GameBytes(scratch) + PlayerCount(scratch) * winners));
}
BENCHMARK(BM_Run)->Args({0, 0})->Args({1, 0})->Args({0, 1})->Args({1, 1})->Unit(
    benchmark::kMillisecond);

}  // namespace
}  // namespace ofstats::bench

int main(int argc, char** argv) {
  if (argc >= 2 && std::strcmp(argv[1], "--make-worst-case") == 0) {
    if (argc < 3 || argc > 5 || (argc == 5 && std::strcmp(argv[4], "lf") != 0)) {
      std::fprintf(stderr, "usage: %s --make-worst-case DIR [PAIRS [lf]]\n", argv[0]);
      return 2;
    }
    const long pairs = argc >= 4 ? std::atol(argv[3]) : ofstats::bench::kWorstCasePairs;
    if (pairs < ofstats::bench::kWorstCasePlayers) {
      std::fprintf(stderr, "PAIRS must be at least %d\n", ofstats::bench::kWorstCasePlayers);
      return 2;
    }
    try {
      ofstats::bench::WriteWorstCaseDirectory(argv[2], pairs, argc == 5 ? "\n" : "\r\n");
    } catch (const std::exception& failure) {
      std::fprintf(stderr, "%s\n", failure.what());
      return 1;
    }
    return 0;
  }
  ofstats::bench::RegisterWinnersBenchmarks();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
