#include "common/round_to_float.h"

#include <cmath>

namespace ofstats {

namespace {

// Half-way between the largest finite single and 2^128: from here on, rounding
// to nearest (ties to even) gives an infinity.
constexpr double kSingleOverflow = 340282356779733661637539395458142568448.0;

}  // namespace

float RoundToFloat(double x) {
  if (std::isnan(x)) return std::numeric_limits<float>::quiet_NaN();
  if (x >= kSingleOverflow) return std::numeric_limits<float>::infinity();
  if (x <= -kSingleOverflow) return -std::numeric_limits<float>::infinity();
  return static_cast<float>(x);
}

float RoundHalfUp(double x) { return RoundToFloat(std::floor(x + 0.5)); }

}  // namespace ofstats
