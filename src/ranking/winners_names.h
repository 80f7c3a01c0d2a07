// The names whose ranks a reading of the winners file looks for, as every
// scan of a stretch of it shares them.
#pragma once

#include <cstddef>
#include <string_view>
#include <unordered_map>

#include "ranking/name_tail_filter.h"

namespace ofstats {

struct WinnersNames {
  // Each distinct name given -> its entry (0 to Entries - 1).
  std::unordered_map<std::string_view, size_t> Index;
  size_t Entries = 0;
  // The filter that turns most name lines away before a lookup in Index.
  NameTailFilter Filter;
};

}  // namespace ofstats
