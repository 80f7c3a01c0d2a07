/*
 * Sorts a state code by exact text, so "34" needs players by its length alone and an empty code
 * has no class.
 */
#include "games/game_records.h"

namespace ofstats {

StateClass ClassOf(const std::string& stateCode) {
  if (stateCode == "0" || stateCode == "3" || stateCode.size() == 2) {
    return StateClass::NeedsPlayers;
  }
  if (stateCode == "1" || stateCode == "4") return StateClass::Active;
  if (stateCode == "2" || stateCode == "5") return StateClass::Finished;
  return StateClass::None;
}

}  // namespace ofstats
