// Game standings: who has joined, who is losing, who is dead, who leads and
// how much of the world the leader holds.
#pragma once

#include <string>

#include "common/run_options.h"
#include "games/game_records.h"

namespace ofstats {

// The leader's share in whole percent: floor(part / whole * 100 + 0.5), each
// step in 80-bit extended precision, 100 stored as 99. A whole of 0 gives 0.
float SharePercent(float part, float whole);

// Completes a game's row from its state code and slots: StatusText,
// WinningPlayer, ArmyPercent and CountryPercent; applies the team win and,
// in hidden games without Detailed, the position labels.
void DeriveStandings(const std::string& stateCode, const GameSlots& slots,
                     const RunOptions& options, GameRow& row);

}  // namespace ofstats
