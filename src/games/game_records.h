// The records the run keeps per game and per player position.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace ofstats {

inline constexpr int kGameCount = 50;
inline constexpr int kSlotCount = 6;
inline constexpr int kCountryCount = 42;

// One game of the Games table. A row is present when its GameKind is not
// empty, which is exactly when its game file was read.
struct GameRow {
  std::string GameKind;       // "N" normal or "T" team game
  std::string Visibility;     // "K" known or "H" hidden
  std::string FortsAllowed;   // "1" or "U"
  std::string MinMaxPlayers;  // three characters: "   ", "3/3" or "m/M"
  float JoinedCount = 0;
  float CommandSetsIn = 0;
  std::string WinningPlayer;  // votes, a leader, a hidden label or a team line
  float ArmyPercent = 0;
  float CountryPercent = 0;
  std::string StatusText;  // Joined/Losing/Dead, at most 27 characters
};

// One of the six player positions of a game.
struct GameSlot {
  std::string PlayerName;  // exactly "NONE" marks an empty slot
  float DaysSinceTurn = 0;
  float Commendations = 0;
  float Armies = 0;
  float Countries = 0;
  std::string Vote;  // in a game that needs players: "Y", "N" or the file's own text
};

// The six slots, numbered 1 to 6 (index 0 is unused).
using GameSlots = std::array<GameSlot, kSlotCount + 1>;

// The part of a game file that is not its GameRow: the game's number, its
// state code and its six slots as read, from which its standings and its
// players' roster entries come. Kept for every game read, after the file is
// closed.
struct GameStateAndSlots {
  int GameNumber = 0;
  std::string StateCode;
  GameSlots Slots;
};

// Rows for game numbers 1 to 50, indexed by game number (row 0 is unused),
// and the state code and slots of every game read, in game-number order.
struct GameTable {
  std::array<GameRow, kGameCount + 1> Rows;
  std::vector<GameStateAndSlots> Games;
};

// How far a game has come, by its state code.
enum class StateClass { NeedsPlayers, Active, Finished, None };

// The class of a state code: "0", "3" or any two characters need players;
// "1" and "4" are active; "2" and "5" finished; anything else is in none.
StateClass ClassOf(const std::string& stateCode);

// Whether a slot's name marks it empty (exactly "NONE").
inline bool IsEmptySlot(const GameSlot& slot) { return slot.PlayerName == "NONE"; }

}  // namespace ofstats
