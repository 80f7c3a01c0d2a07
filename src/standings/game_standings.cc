#include "standings/game_standings.h"

#include "calendar/player_initials.h"
#include "common/number_text.h"
#include "common/round_to_float.h"
#include "standings/share_percent.h"
#include "standings/team_win.h"

namespace ofstats {

namespace {

constexpr size_t kDeadListWidth = 21;
constexpr size_t kStatusWidth = 27;

bool StartsWith(const std::string& text, std::string_view prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

std::string SlotNumber(int slot) { return NumberText(static_cast<float>(slot)); }

}  // namespace

void DeriveStandings(const std::string& stateCode, const GameSlots& slots,
                     const RunOptions& options, GameRow& row) {
  const StateClass stateClass = ClassOf(stateCode);
  const bool labelled = row.Visibility == "H" && !options.Detailed;
  std::string hiddenLeaderLabel;
  float lowestArmies = 0;

  for (int slotNumber = 1; slotNumber <= kSlotCount; ++slotNumber) {
    const GameSlot& slot = slots[slotNumber];
    if (IsEmptySlot(slot)) continue;
    std::string label = PlayerInitials(slot.PlayerName);

    if (stateClass == StateClass::NeedsPlayers) {
      if (row.StatusText.empty()) row.StatusText = "Joined: ";
      if (labelled) label = "P" + SlotNumber(slotNumber);
      row.StatusText += label + " ";
    } else if (slot.Armies > row.ArmyPercent) {
      row.WinningPlayer = slot.PlayerName;
      hiddenLeaderLabel = "Player " + SlotNumber(slotNumber);
      row.ArmyPercent = slot.Armies;
      row.CountryPercent = slot.Countries;
    }

    if (slot.Armies == 0) {
      if (StartsWith(row.StatusText, "Losing") || row.StatusText.empty()) {
        row.StatusText = "Dead: ";
      }
      row.StatusText += label + " ";
      if (row.StatusText.size() > kDeadListWidth) row.StatusText.resize(kDeadListWidth);
    }

    if (stateClass == StateClass::Active && !StartsWith(row.StatusText, "Dead")) {
      if (lowestArmies == 0 || slot.Armies < lowestArmies) {
        lowestArmies = slot.Armies;
        row.StatusText =
            "Losing: " + (labelled ? "Player " + SlotNumber(slotNumber) : slot.PlayerName);
      }
    }

    if (row.StatusText.size() > kStatusWidth) row.StatusText.resize(kStatusWidth);
  }

  double worldArmies = 0;
  for (int slotNumber = 1; slotNumber <= kSlotCount; ++slotNumber)
    worldArmies += slots[slotNumber].Armies;
  row.ArmyPercent = SharePercent(row.ArmyPercent, RoundToFloat(worldArmies));
  row.CountryPercent = SharePercent(row.CountryPercent, static_cast<float>(kCountryCount));

  ApplyTeamWin(row, slots);

  if (labelled && row.ArmyPercent < 99) row.WinningPlayer = hiddenLeaderLabel;
}

}  // namespace ofstats
