#include "standings/game_standings.h"

#include <algorithm>

#include "common/number_text.h"
#include "common/round_to_float.h"
#include "standings/player_initials.h"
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

// What the report shows of each occupied slot's player, once the row is
// complete: the name where the game is not labelled, or where the Winning
// Player column still names the leader; the initials wherever the name is
// shown, in the Dead list, and in the team line of a winning team.
void DecideWhatIsShown(const GameSlots& slots, const GameRow& row,
                       const std::array<bool, kSlotCount + 1>& initialsListed,
                       GameStanding& standing) {
  const bool leaderNamed = !standing.TeamWon && !(row.ArmyPercent < 99);
  for (int number = 1; number <= kSlotCount; ++number) {
    if (IsEmptySlot(slots[number])) continue;
    SlotStanding& slot = standing.Slots[number];
    const bool inLeader = std::find(standing.LeaderSlots.begin(), standing.LeaderSlots.end(),
                                    number) != standing.LeaderSlots.end();
    slot.NameShown = !standing.Labelled || (number == standing.LeaderSlot && leaderNamed);
    slot.InitialsShown = slot.NameShown || initialsListed[number] || (inLeader && standing.TeamWon);
  }
}

SlotStatus StatusOf(StateClass stateClass, const GameSlot& slot, int number,
                    const GameStanding& standing) {
  if (stateClass == StateClass::NeedsPlayers) return SlotStatus::Joined;
  if (!(slot.Armies > 0)) return SlotStatus::Dead;
  if (stateClass == StateClass::Finished) return SlotStatus::Won;
  const auto& leaders = standing.LeaderSlots;
  if (std::find(leaders.begin(), leaders.end(), number) != leaders.end())
    return SlotStatus::Leading;
  if (number == standing.LosingSlot) return SlotStatus::Losing;
  return SlotStatus::Playing;
}

}  // namespace

bool ListsJoinedPlayers(const GameRow& row) { return StartsWith(row.StatusText, "Joined"); }

GameStanding DeriveStandings(const std::string& stateCode, const GameSlots& slots,
                             const RunOptions& options, GameRow& row) {
  const StateClass stateClass = ClassOf(stateCode);
  GameStanding standing;
  standing.Labelled = row.Visibility == "H" && !options.Detailed;
  const bool labelled = standing.Labelled;
  std::string hiddenLeaderLabel;
  float lowestArmies = 0;
  int losingSlot = 0;
  // The slots whose initials the Dead list still holds, whole.
  std::array<bool, kSlotCount + 1> initialsListed{};

  for (int slotNumber = 1; slotNumber <= kSlotCount; ++slotNumber) {
    const GameSlot& slot = slots[slotNumber];
    if (IsEmptySlot(slot)) continue;
    std::string label = PlayerInitials(slot.PlayerName);
    bool labelIsInitials = true;

    if (stateClass == StateClass::NeedsPlayers) {
      if (row.StatusText.empty()) row.StatusText = "Joined: ";
      if (labelled) {
        label = "P" + SlotNumber(slotNumber);
        labelIsInitials = false;
      }
      row.StatusText += label + " ";
    } else if (slot.Armies > row.ArmyPercent) {
      row.WinningPlayer = slot.PlayerName;
      hiddenLeaderLabel = "Player " + SlotNumber(slotNumber);
      row.ArmyPercent = slot.Armies;
      row.CountryPercent = slot.Countries;
      standing.LeaderSlot = slotNumber;
    }

    if (slot.Armies == 0) {
      if (StartsWith(row.StatusText, "Losing") || row.StatusText.empty()) {
        row.StatusText = "Dead: ";
        losingSlot = 0;
      }
      row.StatusText += label + " ";
      const size_t labelEnd = row.StatusText.size() - 1;
      if (row.StatusText.size() > kDeadListWidth) row.StatusText.resize(kDeadListWidth);
      initialsListed[slotNumber] = labelIsInitials && row.StatusText.size() >= labelEnd;
    }

    if (stateClass == StateClass::Active && !StartsWith(row.StatusText, "Dead")) {
      if (lowestArmies == 0 || slot.Armies < lowestArmies) {
        lowestArmies = slot.Armies;
        losingSlot = slotNumber;
        row.StatusText =
            "Losing: " + (labelled ? "Player " + SlotNumber(slotNumber) : slot.PlayerName);
      }
    }

    if (row.StatusText.size() > kStatusWidth) row.StatusText.resize(kStatusWidth);
  }
  if (StartsWith(row.StatusText, "Losing")) standing.LosingSlot = losingSlot;

  double worldArmies = 0;
  for (int slotNumber = 1; slotNumber <= kSlotCount; ++slotNumber)
    worldArmies += slots[slotNumber].Armies;
  row.ArmyPercent = SharePercent(row.ArmyPercent, RoundToFloat(worldArmies));
  row.CountryPercent = SharePercent(row.CountryPercent, static_cast<float>(kCountryCount));

  standing.TeamWon = IsTeamWin(row);
  const int teamSlot = ApplyTeamWin(row, slots);
  if (standing.TeamWon && teamSlot != 0) {
    const int lower = 2 * ((teamSlot + 1) / 2) - 1;
    for (int number = lower; number <= lower + 1; ++number) {
      if (!IsEmptySlot(slots[number])) standing.LeaderSlots.push_back(number);
    }
  } else if (standing.LeaderSlot != 0) {
    standing.TeamWon = false;
    standing.LeaderSlots = {standing.LeaderSlot};
  } else {
    standing.TeamWon = false;
  }

  if (labelled && row.ArmyPercent < 99) row.WinningPlayer = hiddenLeaderLabel;

  standing.CommandSetsShown = !ListsJoinedPlayers(row);
  DecideWhatIsShown(slots, row, initialsListed, standing);
  for (int number = 1; number <= kSlotCount; ++number) {
    if (IsEmptySlot(slots[number])) continue;
    SlotStanding& slot = standing.Slots[number];
    slot.Status = StatusOf(stateClass, slots[number], number, standing);
    slot.Losing = number == standing.LosingSlot;
  }
  return standing;
}

}  // namespace ofstats
