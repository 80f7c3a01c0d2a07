// What a run of one of the report's tables left: for the tests of its
// console progress and pacing.
#pragma once

#include <string>

namespace ofstats::testing {

struct TableRun {
  std::string report;
  std::string console;
  int sleeps;
  // Whole clock seconds that passed: the pacing waits past the next whole
  // second for every item. (The wait reads the seconds in single precision,
  // so now and then it takes a second, short sleep to get there; the count of
  // sleeps is therefore at least, not exactly, one per item.)
  int secondsPassed;
};

}  // namespace ofstats::testing
