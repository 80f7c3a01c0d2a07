#include "standings/team_win.h"

#include "standings/player_initials.h"

namespace ofstats {

namespace {
constexpr size_t kDecidedStatusLength = 18;
}

std::string TeamLine(int slot, const GameSlots& slots) {
  int team = (slot + 1) / 2;
  int lower = 2 * team - 1;
  return "Team " + std::to_string(team) + ": " + PlayerInitials(slots[lower].PlayerName) + " " +
         PlayerInitials(slots[lower + 1].PlayerName);
}

bool IsTeamWin(const GameRow& row) {
  return row.GameKind == "T" && row.StatusText.find("Dead") != std::string::npos &&
         row.StatusText.size() == kDecidedStatusLength;
}

int ApplyTeamWin(GameRow& row, const GameSlots& slots) {
  if (!IsTeamWin(row)) return 0;
  int teamSlot = 0;
  for (int slotNumber = 1; slotNumber <= kSlotCount; ++slotNumber) {
    if (slots[slotNumber].PlayerName == row.WinningPlayer) {
      row.WinningPlayer = TeamLine(slotNumber, slots);
      teamSlot = slotNumber;
    }
  }
  row.ArmyPercent = 99;
  row.CountryPercent = 99;
  return teamSlot;
}

}  // namespace ofstats
