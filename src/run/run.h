// One run of OF-STATS: from the command line to the completion notice.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "common/clock.h"
#include "common/console.h"
#include "files/directory.h"
#include "ranking/line_end_search.h"
#include "ranking/winners_file.h"

namespace ofstats {

// What a run reaches of the outside world.
struct RunEnvironment {
  Console& Output;      // standard output: banner, progress, completion
  ConsoleSink& Errors;  // standard error: the error texts
  Clock& SystemTime;
  Directory& GameDirectory;
  // How the winners file's line ends are found: the way named by the
  // program's environment (OF_STATS_WINNERS_SEARCH), or the fastest.
  const LineEndSearch& WinnersSearch = FastestLineEndSearch();
  // The most parts of the winners file read side by side: the processors
  // the program may run on (up to kMostWinnersParts), or 1 when the
  // program's environment says so (OF_STATS_WINNERS_PARTS=1).
  size_t WinnersParts = 1;
  // Makes the given folder the current one, where GameDirectory finds its
  // files (--directory); returns the system's reason when it cannot, empty
  // when it did. Without it, no folder can be entered.
  std::function<std::string(const std::string&)> EnterDirectory = [](const std::string&) {
    return std::string("no folder can be entered here");
  };
  // The full path of the game directory (the current one, once --directory
  // has entered it), which a history is bound to. Throws ErrorStop when the
  // system cannot tell it.
  std::function<std::string()> GameDirectoryPath = [] { return std::string("/orbis"); };
  // A new history's identity: a random UUID. Throws ErrorStop when the
  // system's random source fails.
  std::function<std::string()> NewHistoryIdentity = [] {
    return std::string("00000000-0000-4000-8000-000000000000");
  };
};

// The name of the report file.
inline constexpr const char* kReportName = "OF-STATS";

// Runs the program on the given arguments (those after the program's name)
// and returns the exit status: 0 after a complete run, after the refusal to
// run outside a game directory, and for --help and --version; 1 after an
// error stop, whose message it has written to the error sink; 2 when the
// command line is wrong (nothing is touched then).
int RunOfStats(const std::vector<std::string>& arguments, RunEnvironment& environment);

}  // namespace ofstats
