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

// The worst-case winners file of `pairs` pairs, made once per size.
const std::string& WorstCaseWinnersBytes(long pairs) {
  static std::map<long, std::string> files;
  std::string& bytes = files[pairs];
  if (bytes.empty()) bytes = WorstCaseWinnersFile(pairs);
  return bytes;
}

// The ranks of all 300 worst-case players from a winners file that names
// them only in its last pairs, its line ends found by `search`: the whole
// file is read, once. Arg 0 is 0 to read the worst-case directory's file
// (100,000 pairs) from disk, 1 to read one of Arg 1 pairs from memory.
void BM_LookUpRank(benchmark::State& state, const LineEndSearch& search) {
  if (!search.Supported()) {
    state.SkipWithError("this processor does not run this search");
    return;
  }
  const bool fromMemory = state.range(0) == 1;
  const long pairs = fromMemory ? static_cast<long>(state.range(1)) : kWorstCasePairs;
  DiskDirectory disk(WorstCaseDirectory().Path());
  // A directory in memory: the cost of the system calls drops out, what is
  // left is the program's own work on the bytes (read without a copy).
  MemoryDirectory memory;
  memory.Files[kWinnersFileName] = WorstCaseWinnersBytes(pairs);
  Directory& directory = fromMemory ? static_cast<Directory&>(memory) : disk;
  std::vector<std::string> names;
  for (int n = 1; n <= kWorstCasePlayers; ++n) names.push_back(WorstCasePlayerName(n));
  float rank = 0;
  for (auto _ : state) {
    WinnersFile winners(directory, names, search);
    rank = winners.LookUpRank(names.front());
    benchmark::DoNotOptimize(rank);
  }
  if (rank != 1) state.SkipWithError("the last pair was not found");
  state.SetLabel(std::string(fromMemory ? "from memory, " : "from disk, ") + std::to_string(pairs) +
                 " pairs");
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(memory.Files[kWinnersFileName].size()));
  state.counters["lines/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * 2 * static_cast<double>(pairs),
                         benchmark::Counter::kIsRate);
}

// One lookup benchmark for each way of finding the line ends:
// BM_LookUpRank/<name>/<from memory>/<pairs>.
void RegisterLookUps() {
  for (const LineEndSearch& search : LineEndSearches()) {
    const std::string name = "BM_LookUpRank/" + std::string(search.Name);
    benchmark::RegisterBenchmark(
        name.c_str(), [&search](benchmark::State& state) { BM_LookUpRank(state, search); })
        ->Args({0, kWorstCasePairs})
        ->Args({1, 100000})
        ->Args({1, 1000000})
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
  ofstats::bench::RegisterLookUps();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
