// Comparing file names the way the game directory is searched.
#pragma once

#include <string_view>

namespace ofstats {

// Whether `a` and `b` are the same text when the letters a-z are taken as
// A-Z; every other byte must be equal.
bool SameIgnoringCase(std::string_view a, std::string_view b);

}  // namespace ofstats
