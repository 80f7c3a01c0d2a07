// Player initials: one to three characters that stand for a player's name.
#pragma once

#include <string>
#include <string_view>

namespace ofstats {

// The initials of `name`: the first two characters of a one-word name, or the
// first character of the name followed by the character after its first
// blank and the one after its second blank. Only the blank (code 32)
// separates words and a run of blanks is not collapsed; case is kept. A
// result of exactly "[P" becomes "OP".
std::string PlayerInitials(std::string_view name);

}  // namespace ofstats
