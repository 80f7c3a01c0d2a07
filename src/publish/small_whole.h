// Numbers of the outputs that are small whole numbers, written as their
// digits at once.
#pragma once

#include <cstdint>
#include <optional>

namespace ofstats {

// `value` as a whole number when it is one below 2^24 in size (negative
// zero as 0), else none. Below 2^24 every whole float is a single value
// whose text, as NumberText and the data's JSON write it, is its digits.
inline std::optional<int32_t> SmallWholeOf(float value) {
  constexpr float kLimit = 16777216.0f;
  if (!(value > -kLimit && value < kLimit)) return std::nullopt;
  const auto whole = static_cast<int32_t>(value);
  if (static_cast<float>(whole) != value) return std::nullopt;
  return whole;
}

}  // namespace ofstats
