// Reading a number from a text, the way game files and the winners file hold
// them.
#pragma once

#include <string_view>

namespace ofstats {

// The number that `text` begins with, rounded to single precision.
// Blanks, tabs and line feeds are skipped wherever they stand, also between
// digits. The number is an optional "+" or "-", digits with an optional "."
// and fraction (".5" and "5." count), and an optional exponent: E, e, D or d,
// an optional sign and digits (a letter with no digit after it ends the
// number before the letter). Reading stops at the first character that cannot
// continue the number. A text with no digit in its number part is 0; a value
// too large for single precision is an infinity. Never fails.
float TextValue(std::string_view text);

// The same number before its rounding to single precision (correctly rounded
// to double precision).
double TextValueDouble(std::string_view text);

// TextValueDouble without its shortcut for short plain texts: every text
// goes through the one general conversion. The same value, bit for bit.
double TextValueDoubleByFullConversion(std::string_view text);

}  // namespace ofstats
