// The winners file WINNERS.ORB: pairs of a number line and a name line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "files/directory.h"
#include "ranking/line_end_search.h"
#include "ranking/name_tail_filter.h"

namespace ofstats {

inline constexpr const char* kWinnersFileName = "WINNERS.ORB";

// The ranks of a known set of names, read from the winners file in one pass.
class WinnersFile {
 public:
  // Ranks are to be looked up for `names` (the roster's) in the winners
  // file of `directory`, whose line ends `search` finds. Nothing is read
  // yet.
  WinnersFile(Directory& directory, std::vector<std::string> names,
              const LineEndSearch& search = FastestLineEndSearch());

  // The number of the first pair whose name line equals `name` as a whole
  // text (same length, same case, blanks included); `name` is one of the
  // names given. 0 when the file is missing, when no pair
  // names the player or when `name` was not given; a last number line
  // without a name line ends the list without a match. The first lookup
  // reads the file (through Directory::ReadFile, which may read it again
  // when it was changing) for every name given, up to the point where each
  // has been found. Throws ErrorStop, naming the file, when it exists but
  // cannot be opened, and naming the line too when it opened but cannot be
  // read.
  float LookUpRank(const std::string& name);

 private:
  struct Candidates;

  void ReadFile();
  // Forgets what a scan of a file that then changed found.
  void StartScan();
  void Scan(InputFile& file);
  // Takes the lines of the bytes read from `start` (a number line's start)
  // up to the last carriage return of `walk`. Returns where the unended line
  // starts, or null when every name given has been found.
  const char* ScanPairs(CarriageReturnWalk& walk, const char* start);
  // Ends the current line at `end` (its last piece starts at `start`).
  void EndLine(const char* start, const char* end);
  // Keeps a piece of a line that goes on past the buffer.
  void KeepPiece(const char* start, const char* end);
  // The name line `text` (of the pair whose number line is held): records
  // the pair's number as the rank when it is a name not yet found.
  void MatchNameLine(std::string_view text);
  // The same for the name line that ends at `cr`, found by a pass over the
  // pairs that began at `start`, a number line's start.
  void MatchCandidateNameLine(const char* start, const char* cr);
  // Records the number of `numberLine` as the rank of entry `entry` of
  // ranks_, now found.
  void RecordRank(size_t entry, std::string_view numberLine);

  Directory& directory_;
  const LineEndSearch& search_;
  std::vector<std::string> names_;
  std::unordered_map<std::string_view, size_t> index_;  // name -> its entry in ranks_
  std::vector<float> ranks_;
  std::vector<bool> found_;
  size_t left_ = 0;  // names given and not yet found
  NameTailFilter filter_;
  bool read_ = false;

  // The scan's state. Lines are counted from 0: even ones are number lines,
  // odd ones name lines; 64 bits wide on every target, so that a 32-bit
  // build names the right line of a file of more than 2^32 lines.
  uint64_t lines_ = 0;
  std::unique_ptr<char[]> buffer_;
  std::string_view number_;  // the number line, where it stands in the buffer
  std::string heldNumber_;   // or its number text, kept across a refill
  bool numberInBuffer_ = false;
  bool inLine_ = false;  // whether a line runs on from an earlier buffer
  std::string carried_;  // that line's pieces: a name line's while it may match
  size_t carriedLength_ = 0;
};

}  // namespace ofstats
