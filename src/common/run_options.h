// The two settings of a run, set once from the command line.
#pragma once

namespace ofstats {

struct RunOptions {
  bool Detailed = false;  // DETAILED: real names in hidden games, game-by-game lists
  bool Quiet = false;     // QUIET: nothing on the console but error texts, no pacing
};

}  // namespace ofstats
