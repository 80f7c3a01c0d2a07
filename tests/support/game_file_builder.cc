/*
 * Sets out a game file as text lines and makes ready-filled games for tests. Lines fixes the
 * order: two head lines, six lines for each of six slots, the command sets, then armies and owner
 * for each of 42 countries, 123 lines in all. Slots and countries count from 1, so index 0 of
 * their arrays is left out.
 */
#include "support/game_file_builder.h"

namespace ofstats::testing {

std::vector<std::string> GameFileBuilder::Lines() const {
  std::vector<std::string> lines = {code, secondLine};
  for (int s = 1; s <= 6; ++s) {
    const SlotLines& slot = slots[static_cast<size_t>(s)];
    lines.insert(lines.end(), {slot.name, slot.vote, slot.lastTurn, slot.commendations[0],
                               slot.commendations[1], slot.commendations[2]});
  }
  lines.push_back(commandSets);
  for (int k = 1; k <= 42; ++k) {
    lines.push_back(countries[static_cast<size_t>(k)].armies);
    lines.push_back(countries[static_cast<size_t>(k)].owner);
  }
  return lines;
}

std::string GameFileBuilder::Join(const std::vector<std::string>& lines,
                                  const std::string& lineEnd) {
  std::string bytes;
  // The last line gets its line end too.
  for (const std::string& line : lines) bytes += line + lineEnd;
  return bytes;
}

std::string GameFileOf(const std::vector<std::string>& players, const std::string& code,
                       const std::string& lastTurn) {
  GameFileBuilder game;
  game.code = code;
  game.secondLine = "0";
  game.commandSets = "1";
  for (int slotNumber = 1; slotNumber <= 6; ++slotNumber) {
    SlotLines& slot = game.Slot(slotNumber);
    if (static_cast<size_t>(slotNumber) <= players.size()) {
      slot.name = players[static_cast<size_t>(slotNumber) - 1];
    }
    slot = {slot.name, "T", lastTurn, {"2", "1", "0"}};
  }
  const size_t owners = players.empty() ? 1 : players.size();
  for (int k = 1; k <= 42; ++k) {
    // Armies run from 3 to 9 and start over; owners take turns, so with four players country 42
    // goes to slot 2. Without players the owner is "0".
    game.Own(k, std::to_string(3 + (k - 1) % 7),
             players.empty() ? "0" : std::to_string(1 + static_cast<size_t>(k - 1) % owners));
  }
  return game.Bytes();
}

// Needs at least one player, as their number is the divisor below. With two, each gets 21
// countries of 4 armies.
std::string SharedCountriesGameOf(const std::vector<std::string>& players) {
  GameFileBuilder game;
  game.secondLine = "0";
  game.commandSets = "2";
  for (int s = 1; s <= 6; ++s) {
    SlotLines& slot = game.Slot(s);
    if (static_cast<size_t>(s) <= players.size()) slot.name = players[static_cast<size_t>(s) - 1];
    slot.lastTurn = "15100";
    slot.commendations[0] = "1";
  }
  for (int k = 1; k <= 42; ++k) {
    game.Own(k, "4", std::to_string(1 + static_cast<size_t>(k - 1) % players.size()));
  }
  return game.Bytes();
}

}  // namespace ofstats::testing
