// The winners file WINNERS.ORB: pairs of a number line and a name line.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "files/directory.h"
#include "ranking/line_end_search.h"
#include "ranking/winners_names.h"
#include "ranking/winners_parts.h"

namespace ofstats {

inline constexpr const char* kWinnersFileName = "WINNERS.ORB";

// The ranks of a known set of names, read from the winners file in one pass.
class WinnersFile {
 public:
  // Ranks are to be looked up for `names` (the roster's) in the winners
  // file of `directory`, read as `reading` says. Nothing is read yet.
  WinnersFile(GameFiles& directory, std::vector<std::string> names, WinnersReading reading = {});
  // The same with the line ends found by `search`, the file read in one part.
  WinnersFile(GameFiles& directory, std::vector<std::string> names, const LineEndSearch& search)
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

 private:
  void ReadFile();

  GameFiles& directory_;
  WinnersReading reading_;
  std::vector<std::string> names_;
  WinnersNames shared_;
  std::vector<float> ranks_;  // by entry
  bool read_ = false;
};

}  // namespace ofstats
