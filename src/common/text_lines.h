// Reading a file as text lines.
//
// A line ends at a carriage return; a line feed right after it belongs to the
// line end, while a line feed anywhere else is part of the line's text. A last
// line that ends at the end of the file without a line end is still a line.
#pragma once

#include <string>
#include <vector>

#include "common/directory.h"

namespace ofstats {

class LineReader {
 public:
  explicit LineReader(InputFile& file);

  // Reads the next line's text (without its line end) into `line`. Returns
  // false at the end of the file. Throws ErrorStop when the file cannot be
  // read.
  bool Next(std::string& line);

  // How many lines have been read so far.
  size_t LinesRead() const { return linesRead_; }
  // Whether a line feed has been seen and no carriage return: the sign of a
  // file whose lines end with line feeds alone.
  bool SawOnlyLineFeeds() const { return sawLineFeed_ && !sawCarriageReturn_; }

 private:
  bool Fill();

  InputFile& file_;
  std::vector<char> buffer_;
  size_t begin_ = 0;
  size_t end_ = 0;
  bool atEnd_ = false;
  bool skipLineFeed_ = false;
  bool sawLineFeed_ = false;
  bool sawCarriageReturn_ = false;
  size_t linesRead_ = 0;
};

}  // namespace ofstats
