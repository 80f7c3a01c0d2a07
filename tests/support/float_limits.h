// Float values that the number tests feed in.
#pragma once

#include <limits>

namespace ofstats::testing {

// Positive infinity in single precision.
inline constexpr float kInf = std::numeric_limits<float>::infinity();

}  // namespace ofstats::testing
