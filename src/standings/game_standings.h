// Game standings: who has joined, who is losing, who is dead, who leads and
// how much of the world the leader holds.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "common/run_options.h"
#include "games/game_records.h"

namespace ofstats {

// Where a slot's player stands in its game, as the standings decide it.
enum class SlotStatus {
  Joined,   // the game needs players
  Leading,  // the leader (or of the winning team) of a game that is not taking players
  Losing,   // named by the game's Losing text, and not the leader
  Playing,  // any other living player of an active game or a game in no class
  Won,      // alive when the game finished
  Dead,     // no armies left in a game that is not taking players
};

// What the standings decided of one occupied slot, beside the texts of the
// row: its status, whether the row's Losing text names it, and what the
// report shows of its player (the name, the initials).
struct SlotStanding {
  SlotStatus Status = SlotStatus::Playing;
  bool Losing = false;         // the Losing text names this slot (the leader too, in a tie)
  bool NameShown = false;      // the report may show the name: a known game, DETAILED, or
                               // a hidden game's leader named from 99 % on
  bool InitialsShown = false;  // the report shows the initials: wherever the name is
                               // shown, in a Dead list, in a winning team's line
};

// What the standings decided of one game while they wrote its row. The
// facts the other outputs publish are copied from here, never derived again
// from the slots or read back from the row's texts.
struct GameStanding {
  // The leader's slot (the first of the most armies), 0 when none leads.
  int LeaderSlot = 0;
  // A team game decided by the team step; LeaderSlots then holds that
  // team's occupied slots, else the leader's slot alone (or nothing).
  bool TeamWon = false;
  std::vector<int> LeaderSlots;
  // The slot the row's Losing text names; 0 when the row shows none.
  int LosingSlot = 0;
  // A hidden game shown without DETAILED: its players by labels.
  bool Labelled = false;
  // Whether the Games table shows the command sets turned in (it leaves
  // the cell blank while the row lists who has joined).
  bool CommandSetsShown = true;
  std::array<SlotStanding, kSlotCount + 1> Slots;  // index = slot number; empty slots unused
};

// Completes a game's row from its state code and slots: StatusText,
// WinningPlayer, ArmyPercent and CountryPercent; applies the team win and,
// in hidden games without Detailed, the position labels. Returns what it
// decided on the way.
GameStanding DeriveStandings(const std::string& stateCode, const GameSlots& slots,
                             const RunOptions& options, GameRow& row);

// Whether a row's status text lists who has joined, as the Games table
// tells a game still taking players (its command-sets cell then blank).
bool ListsJoinedPlayers(const GameRow& row);

}  // namespace ofstats
