// A simulated stretch of nightly runs on one board, to see what its news
// tells: 200 players in up to 40 games that fill, start, move their armies
// about, finish and are replaced by new games in the same files; players
// leave when they are in no game and come back when they join one. Prints
// the changes a run (median, most), what they are, and how many runs a
// game event stays in the feed.
//
// Usage: of-stats-news-month [DAYS]   (30 when not given)
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "support/fake_clock.h"
#include "support/game_file_builder.h"
#include "support/memory_directory.h"
#include "support/whole_run.h"

namespace {

using ofstats::testing::GameFileBuilder;

constexpr int kPlayers = 200;
constexpr int kGames = 40;

struct SimGame {
  enum class Stage { Empty, Filling, Active, Finished } At = Stage::Empty;
  std::vector<int> Players;      // player numbers, slot order
  std::array<int, 43> Owner{};   // slot 1 to 6 of each country, 0 for none
  std::array<int, 43> Armies{};  // armies on each country
  int DaysFinished = 0;
};

std::string Name(int player) {
  char name[16];
  std::snprintf(name, sizeof name, "Player %03d", player);
  return name;
}

std::string FileOf(int game) {
  char name[16];
  std::snprintf(name, sizeof name, "ORB%02d.DAT", game);
  return name;
}

std::string GameBytes(const SimGame& game) {
  GameFileBuilder file;
  file.code = game.At == SimGame::Stage::Filling  ? "36"
              : game.At == SimGame::Stage::Active ? "1"
                                                  : "2";
  for (size_t s = 0; s < 6; ++s) {
    const bool taken = s < game.Players.size();
    file.Slot(static_cast<int>(s + 1)) = {
        taken ? Name(game.Players[s]) : "NONE", "T", "15000", {"1", "0", "0"}};
  }
  for (int k = 1; k <= 42; ++k)
    file.Own(k, std::to_string(game.Armies[k]), std::to_string(game.Owner[k]));
  return file.Bytes();
}

bool Alive(const SimGame& game, int slot) {
  for (int k = 1; k <= 42; ++k)
    if (game.Owner[k] == slot) return true;
  return false;
}

int Living(const SimGame& game) {
  int living = 0;
  for (size_t s = 1; s <= game.Players.size(); ++s) living += Alive(game, static_cast<int>(s));
  return living;
}

}  // namespace

int main(int argc, char** argv) {
  const int days = argc > 1 ? std::atoi(argv[1]) : 30;
  std::mt19937 random(20270103);
  auto chance = [&random](double p) { return std::uniform_real_distribution<>(0, 1)(random) < p; };
  auto pick = [&random](int n) { return std::uniform_int_distribution<>(0, n - 1)(random); };

  ofstats::testing::MemoryDirectory dir;
  dir.Files["ORB.EXE"] = "";
  std::vector<SimGame> games(kGames + 1);
  std::map<int, double> ranks;
  std::vector<size_t> changesOfRun;
  std::map<std::string, size_t> kinds;
  // For each run that told a game event, the runs its entry stayed in the feed.
  std::map<int, int> gameEventRuns;
  size_t allChanges = 0;

  for (int day = 1; day <= days; ++day) {
    std::set<int> playing;
    for (const SimGame& game : games)
      for (int player : game.Players) playing.insert(player);
    for (int number = 1; number <= kGames; ++number) {
      SimGame& game = games[number];
      switch (game.At) {
        case SimGame::Stage::Empty:
        case SimGame::Stage::Finished:
          if (game.At == SimGame::Stage::Finished && ++game.DaysFinished < 3) break;
          if (game.At == SimGame::Stage::Empty && !chance(0.3)) break;
          game = SimGame{};
          game.At = SimGame::Stage::Filling;
          break;
        case SimGame::Stage::Filling:
          if (game.Players.size() < 6 && chance(0.6)) {
            for (int tries = 0; tries < 20; ++tries) {
              const int player = 1 + pick(kPlayers);
              if (playing.count(player) == 0 || chance(0.2)) {
                if (std::find(game.Players.begin(), game.Players.end(), player) ==
                    game.Players.end()) {
                  game.Players.push_back(player);
                  playing.insert(player);
                  break;
                }
              }
            }
          }
          if (game.Players.size() == 6 || (game.Players.size() >= 3 && chance(0.15))) {
            game.At = SimGame::Stage::Active;
            for (int k = 1; k <= 42; ++k) {
              game.Owner[k] = 1 + (k - 1) % static_cast<int>(game.Players.size());
              game.Armies[k] = 3;
            }
          }
          break;
        case SimGame::Stage::Active:
          // The night's moves: a few countries change hands, armies grow.
          for (int move = 0; move < 6; ++move) {
            const int from = 1 + pick(42);
            const int to = 1 + pick(42);
            if (game.Owner[from] != game.Owner[to] && game.Armies[from] > game.Armies[to]) {
              game.Owner[to] = game.Owner[from];
              game.Armies[to] = std::max(1, game.Armies[from] - game.Armies[to]);
            }
            game.Armies[1 + pick(42)] += 1;
          }
          if (Living(game) == 1) {
            game.At = SimGame::Stage::Finished;
            game.DaysFinished = 0;
            for (size_t s = 1; s <= game.Players.size(); ++s)
              if (Alive(game, static_cast<int>(s))) ranks[game.Players[s - 1]] += 1;
          }
          break;
      }
      if (game.At == SimGame::Stage::Empty) {
        dir.Files.erase(FileOf(number));
      } else {
        dir.Files[FileOf(number)] = GameBytes(game);
      }
    }
    std::string winners;
    for (const auto& [player, rank] : ranks)
      winners += std::to_string(static_cast<int>(rank)) + "\r\n" + Name(player) + "\r\n";
    dir.Files["WINNERS.ORB"] = winners;

    // Months of 28 days are enough for a calendar that only moves on.
    const int month = (day - 1) / 28;
    ofstats::testing::FakeClock clock(1 + month % 12, 1 + (day - 1) % 28, 2027 + month / 12,
                                      4 * 3600);
    const ofstats::testing::RunRecord run = ofstats::testing::RunWhole(
        dir, {"quiet", "--history", "runs.json", "--json", "data.json", "--feed", "feed.atom"},
        clock);
    if (run.Status != 0) {
      std::fprintf(stderr, "the run of day %d failed: %s\n", day, run.Errors.c_str());
      return 1;
    }
    for (const auto& [name, bytes] : dir.Replaced) dir.Files[name] = bytes;
    const nlohmann::json data = nlohmann::json::parse(dir.Files["data.json"]);
    const nlohmann::json& changes = data["history"]["changes"];
    if (day == 1) continue;
    changesOfRun.push_back(changes.size());
    bool gameEvent = false;
    for (const nlohmann::json& change : changes) {
      ++kinds[change["kind"].get<std::string>()];
      ++allChanges;
      gameEvent = gameEvent || !change["game"].is_null();
    }
    const int number = data["history"]["run"].get<int>();
    if (gameEvent) gameEventRuns[number] = 0;
    for (auto& [told, runs] : gameEventRuns) {
      const std::string id = "/run/" + std::to_string(told) + "</id>";
      if (dir.Files["feed.atom"].find(id) != std::string::npos) ++runs;
    }
  }

  std::vector<size_t> sorted = changesOfRun;
  std::sort(sorted.begin(), sorted.end());
  std::printf("%d nightly runs, %d players, %d game files\n", days, kPlayers, kGames);
  if (sorted.empty()) return 0;
  std::printf("changes a run: median %zu, most %zu, %zu in all\n", sorted[sorted.size() / 2],
              sorted.back(), allChanges);
  for (const auto& [kind, count] : kinds)
    std::printf("  %-18s %5zu  %5.1f %%\n", kind.c_str(), count, 100.0 * count / allChanges);
  // The runs whose entry has left the feed tell how long one stays; the
  // others are in it still.
  std::vector<int> stays;
  for (const auto& [told, runs] : gameEventRuns) {
    const std::string id = "/run/" + std::to_string(told) + "</id>";
    if (dir.Files["feed.atom"].find(id) == std::string::npos) stays.push_back(runs);
  }
  std::sort(stays.begin(), stays.end());
  std::printf("%zu runs told a game event; ", gameEventRuns.size());
  if (stays.empty()) {
    std::printf("every one of them is in the feed still\n");
  } else {
    std::printf(
        "of the %zu whose entry left the feed, it stayed %d runs at the fewest, %d the "
        "median\n",
        stays.size(), stays.front(), stays[stays.size() / 2]);
  }
  return 0;
}
