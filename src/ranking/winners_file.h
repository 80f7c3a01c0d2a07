// The winners file WINNERS.ORB: pairs of a number line and a name line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "files/directory.h"
#include "ranking/line_end_search.h"
#include "ranking/name_tail_filter.h"

namespace ofstats {

inline constexpr const char* kWinnersFileName = "WINNERS.ORB";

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

// The ranks of a known set of names, read from the winners file in one pass.
class WinnersFile {
 public:
  // Ranks are to be looked up for `names` (the roster's) in the winners
  // file of `directory`, read as `reading` says. Nothing is read yet.
  WinnersFile(Directory& directory, std::vector<std::string> names, WinnersReading reading = {});
  // The same with the line ends found by `search`, the file read in one part.
  WinnersFile(Directory& directory, std::vector<std::string> names, const LineEndSearch& search)
      : WinnersFile(directory, std::move(names), WinnersReading{.Search = &search}) {}

  // The number of the first pair whose name line equals `name` as a whole
  // text (same length, same case, blanks included); `name` is one of the
  // names given. 0 when the file is missing, when no pair
  // names the player or when `name` was not given; a last number line
  // without a name line ends the list without a match. The first lookup
  // reads the file (through Directory::ReadFile, which may read it again
  // when it was changing) for every name given, up to the point where each
  // has been found; the ranks are the same however many parts it is read
  // in. Throws ErrorStop, naming the file, when it exists but cannot be
  // opened, and naming the line too when it opened but cannot be read.
  float LookUpRank(const std::string& name);

  // What the parts' scans share: the names and their filter.
  struct Names {
    std::unordered_map<std::string_view, size_t> Index;  // name -> its entry
    size_t Entries = 0;
    NameTailFilter Filter;
  };

 private:
  void ReadFile();
  // Reads the opened file into ranks_.
  void Read(InputFile& file);

  Directory& directory_;
  WinnersReading reading_;
  std::vector<std::string> names_;
  Names shared_;
  std::vector<float> ranks_;  // by entry
  bool read_ = false;
};

}  // namespace ofstats
