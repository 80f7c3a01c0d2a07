// The winners file WINNERS.ORB: pairs of a number line and a name line.
#pragma once

#include <string>

#include "platform/directory.h"

namespace ofstats {

inline constexpr const char* kWinnersFileName = "WINNERS.ORB";

// The number of the first pair whose name line equals `name` as a whole text
// (same length, same case, blanks included), read afresh from the start of
// the winners file. 0 when the file is missing or cannot be opened, or when no
// pair names the player; a last number line without a name line ends the list
// without a match. Throws ErrorStop when the file opened but cannot be read.
float LookUpRank(Directory& directory, const std::string& name);

}  // namespace ofstats
