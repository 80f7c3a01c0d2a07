// Game standings: who has joined, who is losing, who is dead, who leads and
// how much of the world the leader holds.
#pragma once

#include <string>

#include "common/run_options.h"
#include "games/game_records.h"
#include "standings/player_roster.h"

namespace ofstats {

// Completes the row of game `gameNumber` from its slots: StatusText,
// WinningPlayer, ArmyPercent and CountryPercent; applies the team win and,
// in hidden games without Detailed, the position labels. Folds every
// occupied slot into the roster, in slot order.
void DeriveStandings(int gameNumber, const std::string& stateCode, const GameSlots& slots,
                     GameRow& row, const RunOptions& options, PlayerRoster& roster);

}  // namespace ofstats
