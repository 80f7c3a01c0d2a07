// Reading the game files ORB01.DAT to ORB50.DAT.
#pragma once

#include <string>

#include "common/clock.h"
#include "common/progress.h"
#include "files/directory.h"
#include "games/day_number.h"
#include "games/game_records.h"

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

// The name of the file of a game: "ORB", the game number in two digits,
// ".DAT".
std::string GameFileName(int gameNumber);

// Reads the 123 lines of one game file into its row and the six slots (which
// the caller has reset), with each slot's age from one clock reading per slot.
// Sets `stateCode`. Lines after the 123rd are not read. Throws ErrorStop,
// naming the file and the line, when the file ends early, a line is longer
// than kLongestGameFileLine, an owner is not a slot number 0 to 6, or the
// file cannot be read.
void ReadGameFile(InputFile& file, Clock& clock, GameRow& row, GameSlots& slots,
                  std::string& stateCode);

// The same, with the day numbers of the clock readings worked out by
// `todayCache`, which a caller reading many files keeps from one to the next.
void ReadGameFile(InputFile& file, Clock& clock, TodayDayNumberCache& todayCache, GameRow& row,
                  GameSlots& slots, std::string& stateCode);

// The longest line a game file may hold; a longer one is an error stop, so
// that memory stays bounded whatever the input.
inline constexpr size_t kLongestGameFileLine = 4096;

// Reads every game file that exists, in game-number order: its row of the
// table and its record (state code and slots), one file open at a time.
// Shows the reading progress, each game's number as its file opens; the
// progress line is left open. Each file is read through
// Directory::ReadFile, so a directory that waits for changing files may
// have it read again. Throws ErrorStop as ReadGameFile does, and when a
// file cannot be opened.
GameTable ReadAllGames(GameFiles& directory, Clock& clock, Progress& progress);

}  // namespace ofstats
