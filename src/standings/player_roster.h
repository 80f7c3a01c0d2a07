// The player roster: every distinct player name of every game, in order of
// first appearance, with the counts and totals of the Players table.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "common/run_options.h"
#include "games/game_records.h"

namespace ofstats {

// How one appearance counts in the Players table's N/A/W/E totals.
enum class GameOutcome { Needs, Active, Won, Eliminated };

// One game a player is in, and how the roster counted it.
struct PlayerAppearance {
  int GameNumber = 0;
  StateClass Class = StateClass::None;
  GameOutcome Outcome = GameOutcome::Needs;
};

struct PlayerRecord {
  std::string Name;
  float DaysSinceTurn = 0;
  float NeedsGames = 0;
  float ActiveGames = 0;
  float AveragedGames = 0;  // active appearances with armies: the averages' divisor
  float ArmiesTotal = 0;
  float CountriesTotal = 0;
  float CommendationsTotal = 0;
  float WonGames = 0;
  float EliminatedGames = 0;
  std::string GamesText;  // the game-by-game list (DETAILED), or the totals text
  // Every appearance the counts above counted, in the order they came (a
  // game in no class counts none and is not here).
  std::vector<PlayerAppearance> Appearances;
  // Set by the ranking once the roster is complete.
  float Rank = 0;
  float AverageArmies = 0;
  float AverageCountries = 0;
  float AverageCommendations = 0;
};

// Every distinct name is kept: 50 games of six slots give at most 300.
// Players are numbered from 1 in order of first appearance; Player(p) is
// player p.
class PlayerRoster {
 public:
  // Room for the most players there can be, so that adding one moves none.
  PlayerRoster();

  size_t Count() const { return players_.size(); }
  PlayerRecord& Player(size_t position) { return players_[position - 1]; }
  const PlayerRecord& Player(size_t position) const { return players_[position - 1]; }

  // The player with this name (whole text, byte for byte), added at the end
  // with the given age when the name is new.
  PlayerRecord& FindOrAdd(const std::string& name, float daysSinceTurn);

 private:
  std::vector<PlayerRecord> players_;
  std::unordered_map<std::string, size_t> index_;
};

// Folds one occupied slot of game `gameNumber` into the roster: the counts of
// needs, active, won and eliminated games, the totals of active games with
// armies, the smallest age since a turn and, with Detailed, the game's entry
// in the player's game-by-game list (cut at 38 characters); the appearance
// is kept with its outcome.
void RecordAppearance(int gameNumber, const std::string& stateCode, const GameSlot& slot,
                      const RunOptions& options, PlayerRoster& roster);

// Folds the players of one game into the roster: RecordAppearance for every
// occupied slot, in slot order.
void RecordGame(const GameStateAndSlots& game, const RunOptions& options, PlayerRoster& roster);

}  // namespace ofstats
