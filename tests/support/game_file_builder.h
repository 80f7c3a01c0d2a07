// The text of a game file, built from a few fields: the 123 CR LF lines of
// the game code, the six slots, the command sets and the 42 countries.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace ofstats::testing {

struct SlotLines {
  std::string name = "NONE";
  std::string vote = "F";
  std::string lastTurn = "14410";
  std::string commendations[3] = {"0", "0", "0"};
};

struct CountryLines {
  std::string armies = "0";
  std::string owner = "0";
};

// Slots and countries are numbered from 1; every field starts as an empty
// slot or an unowned country.
struct GameFileBuilder {
  std::string code = "1";
  std::string secondLine = "unused line 2";
  std::array<SlotLines, 7> slots;
  std::string commandSets = "0";
  std::array<CountryLines, 43> countries;

  SlotLines& Slot(int s) { return slots[static_cast<size_t>(s)]; }
  void Own(int country, const std::string& armies, const std::string& owner) {
    countries[static_cast<size_t>(country)] = {armies, owner};
  }

  // The 123 lines, without line ends.
  std::vector<std::string> Lines() const;
  // The file's bytes: each line followed by `lineEnd`.
  std::string Bytes(const std::string& lineEnd = "\r\n") const { return Join(Lines(), lineEnd); }
  static std::string Join(const std::vector<std::string>& lines, const std::string& lineEnd);
};

// An active game of state 1 whose first slots hold `players` (at least one;
// the others empty) and whose 42 countries go round them, 4 armies each:
// every slot turned in on day 15100, unvoted, with commendations 1, 0 and 0,
// and 2 command sets in.
std::string SharedCountriesGameOf(const std::vector<std::string>& players);

// A game of state `code` whose first slots hold `players` (the others
// empty) and whose 42 countries go round the players with 3 to 9 armies each
// (unowned when there is no player); every slot, empty or not, voted and
// turned in on day `lastTurn` with commendations 2, 1 and 0, and 1 command
// set in.
std::string GameFileOf(const std::vector<std::string>& players, const std::string& code = "4",
                       const std::string& lastTurn = "15120.25");

}  // namespace ofstats::testing
