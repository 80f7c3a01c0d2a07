// Whole runs of the program through its entry, with consoles that keep what
// they are shown.
#pragma once

#include <string>
#include <vector>

#include "common/clock.h"
#include "common/console_sink.h"
#include "files/directory.h"

namespace ofstats::testing {

// How a run ended and what it showed.
struct RunRecord {
  int Status = -1;
  std::string Output;  // standard output, UTF-8 (empty when the caller gave the sink)
  std::string Errors;  // standard error, UTF-8
};

// The folder that --directory entered in the last run of RunWhole: such a
// run enters none on disk; a folder named "missing" cannot be entered, any
// other can.
const std::string& EnteredDirectory();

// Runs the program on `arguments` in `directory`, with `clock`, standard
// output kept by a StringSink that is (or is not) a smart terminal.
RunRecord RunWhole(Directory& directory, const std::vector<std::string>& arguments, Clock& clock,
                   bool smartTerminal = false);

// The same with a FakeClock standing at 6-15-2026 12:00:00.5.
RunRecord RunWhole(Directory& directory, const std::vector<std::string>& arguments);

// The same with standard output written to the caller's `output`; the
// record's Output stays empty.
RunRecord RunWhole(Directory& directory, const std::vector<std::string>& arguments, Clock& clock,
                   ConsoleSink& output);

// The board a run stands on: its game directory's full path, and the
// identity a history begun by the run takes.
struct Board {
  std::string Path = "/orbis";
  std::string Identity = "00000000-0000-4000-8000-000000000000";
};

// RunWhole on the board `board`.
RunRecord RunWholeOnBoard(Directory& directory, const std::vector<std::string>& arguments,
                          Clock& clock, const Board& board);

// Runs in the game directory on disk at `path` (a DiskDirectory).
RunRecord RunWholeOnDisk(const std::string& path, const std::vector<std::string>& arguments,
                         Clock& clock, bool smartTerminal = false);
RunRecord RunWholeOnDisk(const std::string& path, const std::vector<std::string>& arguments);

}  // namespace ofstats::testing
