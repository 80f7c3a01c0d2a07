// The facts one run saw: every game read with its occupied slots, and every
// player in the order of the Players table. They are copied from what the
// game records, the standings, the roster and the ranking decided (never
// decided again, never read back from a report text), and they are what the
// page and the data publish and what the history keeps from run to run.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "games/game_records.h"
#include "standings/game_standings.h"
#include "standings/player_roster.h"

namespace ofstats {

enum class GameKind { Normal, Team };
enum class GameVisibility { Known, Hidden };

// One occupied slot. Texts are UTF-8, as the report shows them (code page
// 437 decoded, control bytes as "?"). In a hidden game without DETAILED the
// name and initials are absent unless the report shows them: a leader named
// because its share is 99 (or its team won), a dead player's initials, the
// initials of a winning team.
struct SlotFacts {
  int Slot = 0;  // 1 to 6
  std::optional<std::string> Name;
  std::optional<std::string> Initials;
  std::optional<std::string> Vote;  // only in a game that needs players
  float LastTurnDays = 0;
  float Armies = 0;
  float Countries = 0;
  float Commendations = 0;
  SlotStatus Status = SlotStatus::Playing;
  bool Losing = false;  // the report's Losing text names this slot (a leader too, in a tie)
};

// The leader of a game: one slot, or both slots of a team that won; none
// (no slots) in a game that needs players or where nobody holds armies.
struct LeaderFacts {
  bool Team = false;
  std::vector<int> Slots;  // in slot order
};

struct GameFacts {
  int Number = 0;  // 1 to 50
  GameKind Kind = GameKind::Normal;
  GameVisibility Visibility = GameVisibility::Known;
  bool UnlimitedForts = false;
  std::optional<int> Forts;  // 1, or absent when unlimited
  std::optional<int> MinimumPlayers;
  std::optional<int> MaximumPlayers;
  float PlayersJoined = 0;
  std::optional<float> CommandSetsIn;  // absent where the report leaves the cell blank
  StateClass Class = StateClass::None;
  std::vector<SlotFacts> Slots;  // the occupied ones, in slot order
  LeaderFacts Leader;
  std::optional<int> LosingSlot;   // the slot the report's Losing text names
  std::optional<float> ArmyShare;  // whole percent; absent where the report shows none
  std::optional<float> CountryShare;
};

// A game a player is in, as the Players table counts it.
struct PlayerGameFacts {
  int Number = 0;
  StateClass Class = StateClass::None;
  GameOutcome Outcome = GameOutcome::Needs;
};

struct PlayerFacts {
  size_t Place = 0;  // in the Players table, from 1
  std::string Name;
  std::string Initials;
  float LastTurnDays = 0;
  float AverageArmies = 0;
  float AverageCountries = 0;
  float AverageCommendations = 0;
  float NeedsGames = 0;
  float ActiveGames = 0;
  float WonGames = 0;
  float EliminatedGames = 0;
  float Rank = 0;                      // the winners file's rank (0 when the player is not in it)
  std::vector<PlayerGameFacts> Games;  // in game order; hidden ones only with DETAILED
};

struct RunFacts {
  std::vector<GameFacts> Games;      // every game read, in game-number order
  std::vector<PlayerFacts> Players;  // in the Players table's order
};

// A code page 437 text as the report shows it, in UTF-8: control bytes as
// "?", every other byte as code page 437 gives it.
std::string ShownText(const std::string& cp437);

// The facts of a run whose standings are derived (the table's rows
// complete, `standings` what DeriveStandings decided for each of
// table.Games, in their order) and whose players are ranked, `rankOrder`
// being the Players table's order of roster positions (from 1). A hidden
// game's names and a player's hidden games are given only where the
// standings did not label the game (DETAILED).
RunFacts GatherRunFacts(const GameTable& table, const std::vector<GameStanding>& standings,
                        const PlayerRoster& roster, const std::vector<size_t>& rankOrder);

}  // namespace ofstats
