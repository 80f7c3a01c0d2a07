// The winners file WINNERS.ORB: pairs of a number line and a name line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "common/directory.h"

namespace ofstats {

inline constexpr const char* kWinnersFileName = "WINNERS.ORB";

// How the line ends in the winners file are found: the fastest way this
// processor has (AVX2 on x86-64 processors that have it), or the way that
// every processor has. Both give the same ranks.
enum class LineEndSearch { Fastest, Portable };

// The ranks of a known set of names, read from the winners file in one pass.
class WinnersFile {
 public:
  // Ranks are to be looked up for `names` (the roster's) in the winners
  // file of `directory`. Nothing is read yet.
  WinnersFile(Directory& directory, std::vector<std::string> names,
              LineEndSearch search = LineEndSearch::Fastest);

  // The number of the first pair whose name line equals `name` as a whole
  // text (same length, same case, blanks included); `name` is one of the
  // names given. 0 when the file is missing or cannot be opened, when no pair
  // names the player or when `name` was not given; a last number line
  // without a name line ends the list without a match. The first lookup
  // reads the file, once, for every name given, up to the point where each
  // has been found. Throws ErrorStop, naming the file and the line, when
  // the file opened but cannot be read.
  float LookUpRank(const std::string& name);

 private:
  struct CarriageReturns;
  struct WideScan;

  void ReadFile();
  void Scan(InputFile& file);
  // Takes the lines of the bytes read from `start` (a number line's start)
  // up to the last carriage return found by `returns`. Returns where the
  // unended line starts, or null when every name given has been found.
  const char* ScanPairs(CarriageReturns& returns, const char* start);
  // The same, with `Blocks` searching each block for line ends.
  template <class Blocks>
  const char* ScanPairsWith(CarriageReturns& returns, const char* start);
  // Ends the current line at `end` (its last piece starts at `start`).
  void EndLine(const char* start, const char* end);
  // Keeps a piece of a line that goes on past the buffer.
  void KeepPiece(const char* start, const char* end);
  // The name line `text` (of the pair whose number line is held): takes the
  // pair's number when the name is one not yet found.
  void TakeName(std::string_view text);
  // Takes the number for the name line that ends at `cr` when it is a name
  // given and not yet found. `start` is where the bytes scanned begin, at a
  // number line's start.
  void TakeCandidate(const char* start, const char* cr);
  void Take(size_t entry, std::string_view number);
  // Whether a name of that length and with those last bytes may be given.
  bool MayBeGiven(std::string_view text) const;

  Directory& directory_;
  std::vector<std::string> names_;
  std::unordered_map<std::string_view, size_t> index_;  // name -> its entry in ranks_
  std::vector<float> ranks_;
  std::vector<bool> found_;
  size_t left_ = 0;  // names given and not yet found
  size_t longestName_ = 0;
  size_t tailWidth_ = 0;  // the bytes of a name's tail that the filter takes
  uint64_t tailMask_ = 0;
  std::vector<uint64_t> filter_;  // one bit per hash of a given name's tail
  bool read_ = false;
  bool wide_ = false;  // whether the blocks are searched with AVX2

  // The scan's state. Lines are counted from 0: even ones are number lines,
  // odd ones name lines.
  size_t lines_ = 0;
  std::unique_ptr<char[]> buffer_;
  std::vector<uint32_t> nameEnds_;  // where the name lines of a group of blocks end
  std::string_view number_;         // the number line, where it stands in the buffer
  std::string heldNumber_;          // or its number text, kept across a refill
  bool numberInBuffer_ = false;
  bool inLine_ = false;  // whether a line runs on from an earlier buffer
  std::string carried_;  // that line's pieces: a name line's while it may match
  size_t carriedLength_ = 0;
};

}  // namespace ofstats
