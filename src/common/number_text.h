// Writing numbers as report and console text.
#pragma once

#include <string>

namespace ofstats {

// The decimal text of x with no leading blank: plain notation, never an
// exponent, with the fewest digits that read back as the same single value
// (a whole value shows no decimal point). Negative zero is "0"; infinities
// are "inf" and "-inf"; NaN is "nan".
std::string NumberText(float x);

// NumberText without its shortcut for small whole values: every value goes
// through the one general conversion. The same text.
std::string NumberTextByFullConversion(float x);

// The last two characters of "0" followed by NumberText(x): 0-9 give "00" to
// "09", 10-99 their digits, 100 and more their last two digits, -1 to -9 give
// "-1" to "-9".
std::string TwoDigitText(float x);

}  // namespace ofstats
