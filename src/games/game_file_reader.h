// Reading the game files ORB01.DAT to ORB50.DAT.
#pragma once

#include <functional>
#include <string>

#include "common/console.h"
#include "common/run_options.h"
#include "games/game_records.h"
#include "platform/clock.h"
#include "platform/directory.h"

namespace ofstats {

// What the game code (the first line of a game file) says.
struct GameCode {
  std::string FortsAllowed;
  std::string Visibility;
  std::string GameKind;
  std::string MinMaxPlayers;
  std::string StateCode;
};

// Decodes a game code line: 1000 for unlimited forts (a code of exactly four
// characters), 100 for a hidden game (a value above 100), and the state.
GameCode DecodeGameCode(const std::string& line);

// The name of the file of game g: "ORB", g in two digits, ".DAT".
std::string GameFileName(int gameNumber);

// Reads the 123 lines of one game file into its row and the six slots (which
// the caller has reset), with each slot's age from one clock reading per slot.
// Sets `stateCode`. Lines after the 123rd are not read. Throws ErrorStop,
// naming the file and the line, when the file ends early, an owner is not a
// slot number 0 to 6, or the file cannot be read.
void ReadGameFile(InputFile& file, Clock& clock, GameRow& row, GameSlots& slots,
                  std::string& stateCode);

// Called for each game read, with its file still open: the game number, its
// state code, its slots and its row to complete.
using GameHandler = std::function<void(int gameNumber, const std::string& stateCode,
                                       const GameSlots& slots, GameRow& row)>;

// Reads every game file that exists, in game-number order, into `table`,
// calling `handleGame` for each, and shows the reading progress unless Quiet.
// The progress line is left open.
void ReadAllGames(Directory& directory, Clock& clock, Console& console, const RunOptions& options,
                  GameTable& table, const GameHandler& handleGame);

}  // namespace ofstats
