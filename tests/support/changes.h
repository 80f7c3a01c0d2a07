// Changes of a run's history made to order, for the tests that find or
// tell them.
#pragma once

#include <cstddef>

#include "history/run_changes.h"

namespace ofstats::testing {

// The player `name` moved from place `before` to place `now` in the Players
// table, its rank from `rankBefore` to `rankNow`.
Change Moved(const char* name, size_t before, size_t now, float rankBefore, float rankNow);

}  // namespace ofstats::testing
