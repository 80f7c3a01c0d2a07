// Reading a file as text lines.
//
// A line ends at a carriage return; a line feed right after it belongs to the
// line end, while a line feed anywhere else is part of the line's text. A last
// line that ends at the end of the file without a line end is still a line.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "common/byte_source.h"
#include "common/error_stop.h"

namespace ofstats {

// A line longer than the reader's limit: the reader stopped reading it once
// past the limit. Its reader's LinesRead() has not counted it.
class LineTooLong : public ErrorStop {
 public:
  LineTooLong(size_t limit, bool holdsLineFeed);
  size_t Limit;        // the longest line the reader takes
  bool HoldsLineFeed;  // whether the part read of the line holds a line feed
};

class LineReader {
 public:
  // Lines up to `longestLine` characters are read; a longer one throws
  // LineTooLong.
  explicit LineReader(ByteSource& file, size_t longestLine = std::string::npos);

  // Reads the next line's text (without its line end) into `line`. Returns
  // false, with `line` empty, at the end of the file. Throws ErrorStop when
  // the file cannot be read, LineTooLong when the line is too long.
  bool Next(std::string& line);

  // The same without copying: `line` is set to the line's text, which stays
  // valid only until the next call on this reader.
  bool NextView(std::string_view& line);

  // How many lines have been read so far.
  size_t LinesRead() const { return linesRead_; }
  // Whether a line feed has been seen and no carriage return: the sign of a
  // file whose lines end with line feeds alone.
  bool SawOnlyLineFeeds() const { return sawLineFeed_ && !sawCarriageReturn_; }

 private:
  bool Fill();
  // Notes whether a piece of a line held a line feed, while no carriage
  // return has come, and throws LineTooLong when the line has grown past the
  // limit.
  void Check(bool pieceHoldsLineFeed, size_t lineLength);

  ByteSource& file_;
  size_t longestLine_;
  std::unique_ptr<char[]> buffer_;  // the bytes read; [begin_, end_) not yet taken
  size_t begin_ = 0;
  size_t end_ = 0;
  // The text of a line that runs past the end of the buffer, gathered piece
  // by piece (never longer than the limit).
  std::string carried_;
  bool atEnd_ = false;
  bool skipLineFeed_ = false;
  bool lineHoldsLineFeed_ = false;
  bool sawLineFeed_ = false;
  bool sawCarriageReturn_ = false;
  size_t linesRead_ = 0;
};

}  // namespace ofstats
