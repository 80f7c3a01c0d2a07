// The game directories the benchmarks run on.
#pragma once

#include <string>

namespace ofstats::bench {

inline constexpr int kWorstCasePlayers = 300;   // 50 games of 6 distinct players
inline constexpr int kWorstCasePairs = 100000;  // pairs in the in-process winners file

// The name of worst-case player n (1 to 300), 20 characters.
std::string WorstCasePlayerName(int n);

// The bytes of the worst-case winners file: `pairs` pairs (at least 300), of
// which the first pairs - 300 name nobody in the games (names of the same
// length as the players' and with the same first 15 characters) and the
// last 300 name the players, player 300 first. The lookup therefore reads
// the whole file. `lineEnd` ends every line.
std::string WorstCaseWinnersFile(long pairs = kWorstCasePairs, const std::string& lineEnd = "\r\n");

// The same pairs, but the names of the first pairs - 300 are of many
// lengths (4 to 40 characters, in no order a branch foresees), so that a
// scan that looks at the lengths of the lines finds no pattern in them.
std::string ManyLengthsWinnersFile(long pairs);

// The same pairs, but the names of the first pairs - 300 are players'
// names of numbers above 300 ("Worstcase Player 301" to 999): as alike to
// the players' as names can be, so that no column tells them apart.
std::string AlikeNamesWinnersFile(long pairs);

// The bytes of the file of worst-case game g (1 to 50): an active game whose
// six slots hold six players seen in no other game, each owning seven of the
// 42 countries.
std::string WorstCaseGameFile(int gameNumber);

// Writes the worst-case game directory into the existing directory `path`:
// ORB.EXE, all 50 game files and a WINNERS.ORB of `pairs` pairs whose lines
// end with `lineEnd`. Throws std::runtime_error when a file cannot be
// written.
void WriteWorstCaseDirectory(const std::string& path, long pairs = kWorstCasePairs,
                             const std::string& lineEnd = "\r\n");

// Copies the regular files of directory `from` into the existing directory
// `to`. Throws std::runtime_error on failure.
void CopyDirectoryFiles(const std::string& from, const std::string& to);

}  // namespace ofstats::bench
