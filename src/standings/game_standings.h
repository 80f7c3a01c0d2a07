// Game standings: who has joined, who is losing, who is dead, who leads and
// how much of the world the leader holds.
#pragma once

#include <string>

#include "common/run_options.h"
#include "games/game_records.h"

namespace ofstats {

// Completes a game's row from its state code and slots: StatusText,
// WinningPlayer, ArmyPercent and CountryPercent; applies the team win and,
// in hidden games without Detailed, the position labels.
void DeriveStandings(const std::string& stateCode, const GameSlots& slots,
                     const RunOptions& options, GameRow& row);

}  // namespace ofstats
