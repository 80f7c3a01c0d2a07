// The history's file in the game directory (or wherever its path leads).
#pragma once

#include <string>

#include "files/directory.h"
#include "history/run_history.h"

namespace ofstats {

// The history that the file at `path` holds: an empty one (no run
// recorded) when the file is missing. Throws ErrorStop naming it as
// "The history PATH" when it cannot be opened or read, or cannot be read
// as a history (history/run_history.h, ReadHistory).
RunHistory ReadHistoryFile(Directory& directory, const std::string& path);

}  // namespace ofstats
