// The reading of the winners file in contiguous parts side by side, each on
// a thread of its own, and the merging of what the parts found in the order
// of the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "files/directory.h"
#include "ranking/line_end_search.h"
#include "ranking/winners_names.h"

namespace ofstats {

// The most parts of the winners file read side by side.
inline constexpr size_t kMostWinnersParts = 4;

// How the winners file is read.
struct WinnersReading {
  // How its line ends are found.
  const LineEndSearch* Search = &FastestLineEndSearch();
  // The most parts of the file read side by side, each on a thread of its
  // own (1: the file is read from its start to its end on the caller's).
  size_t Parts = 1;
  // The least bytes of a part: a smaller file is read in fewer parts, one
  // of less than twice this in one.
  uint64_t LeastPartBytes = uint64_t{2} << 20;
  // When not 0, every part but the last is this long instead (so that tests
  // can put the edges of the parts anywhere); there are still at most Parts.
  uint64_t PartBytes = 0;
  // The bytes of each read of a part.
  size_t ReadBytes = 128 * 1024;
  // When set, the parts are read one after another on the caller's thread,
  // the last first (so that tests know each part knows where the next
  // part's first line starts).
  bool LastPartFirst = false;
};

// Reads the opened winners file `file` as `reading` says and sets
// ranks[entry] to the number of the first pair that names each entry of
// `names` (0 for one no pair names), reading no further than every name
// needs; `ranks` holds names.Entries. The ranks are the same however many
// parts the file is read in. Throws ErrorStop, naming the file and the line,
// when a read fails before every name has been found.
void ReadWinnersInParts(InputFile& file, const WinnersNames& names, const WinnersReading& reading,
                        std::span<float> ranks);

}  // namespace ofstats
