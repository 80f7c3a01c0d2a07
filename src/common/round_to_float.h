// Single-precision storage.
//
// Every number the program keeps is a single-precision value. Arithmetic is
// carried out in double precision and rounded to single precision each time a
// value is stored; RoundToFloat is that rounding. It never relies on an
// out-of-range conversion: values beyond the single-precision range become
// infinities, as IEEE rounding to nearest gives them.
#pragma once

#include <limits>

namespace ofstats {

static_assert(std::numeric_limits<float>::is_iec559, "single precision must be IEEE 754 binary32");
static_assert(std::numeric_limits<double>::is_iec559, "double precision must be IEEE 754 binary64");

// Rounds x to the nearest single-precision value (ties to even); NaN stays NaN.
float RoundToFloat(double x);

// The largest whole number not above x + 0.5 (halves rounded up), computed in
// double precision and stored as a single-precision value.
float RoundHalfUp(double x);

}  // namespace ofstats
