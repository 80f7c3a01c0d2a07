// Team wins: a decided team game names the leader's team.
#pragma once

#include "games/game_records.h"

namespace ofstats {

// The team line of the team that slot s (1 to 6) plays in: "Team 1: " for
// slots 1 and 2, "Team 2: " for 3 and 4, "Team 3: " for 5 and 6, then the
// initials of both members with one blank between them.
std::string TeamLine(int slot, const GameSlots& slots);

// Whether the game's derived row is decided for a team: a team game whose
// status text is an 18-character list holding "Dead".
bool IsTeamWin(const GameRow& row);

// When a team game's status text is an 18-character list holding "Dead"
// (four dead players with two-letter initials), the leader's name in
// WinningPlayer becomes the team line of the leader's team and both shares
// become 99. Any other game is left as it is. Returns the slot whose team
// line took the leader's place, 0 when none did.
int ApplyTeamWin(GameRow& row, const GameSlots& slots);

}  // namespace ofstats
