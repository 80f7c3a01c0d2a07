// Changes of a run's history made to order, for the tests that find or
// tell them.
#pragma once

#include <cstddef>

#include "history/run_changes.h"

namespace ofstats::testing {

// A change of `kind` in the Players table of the player `name`: from place
// `before` to place `now`, its rank from `rankBefore` to `rankNow`.
Change Placed(ChangeKind kind, const char* name, size_t before, size_t now, float rankBefore = 0,
              float rankNow = 0);

// The player `name` moved from place `before` to place `now` in the Players
// table, its rank from `rankBefore` to `rankNow`, as a history of the first
// format told it.
Change Moved(const char* name, size_t before, size_t now, float rankBefore, float rankNow);

}  // namespace ofstats::testing
