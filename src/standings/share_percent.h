// The leader's share of the world in whole percent.
#pragma once

namespace ofstats {

// floor(part / whole * 100 + 0.5), where the quotient, the product and the sum
// are each rounded to a 64-bit mantissa (to nearest, ties to even) with an
// exponent range wide enough that nothing overflows or underflows, and the
// whole number that results is rounded to single precision. 100 is stored as
// 99. A whole of 0 (or -0) gives 0 whatever the part. NaN and infinities come
// out as IEEE arithmetic gives them (inf / x is an infinity, x / inf gives 0,
// inf / inf and any NaN give NaN); every NaN is the positive quiet NaN.
//
// The arithmetic is done on the integer mantissas, so every platform gives the
// same shares bit for bit.
float SharePercent(float part, float whole);

}  // namespace ofstats
