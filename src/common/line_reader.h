// Reading a file as text lines.
//
// A line ends at a carriage return; a line feed right after it belongs to the
// line end, while a line feed anywhere else is part of the line's text. A last
// line that ends at the end of the file without a line end is still a line.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/directory.h"

namespace ofstats {

class LineReader {
 public:
  explicit LineReader(InputFile& file);

  // Reads the next line's text (without its line end) into `line`. Returns
  // false, with `line` empty, at the end of the file. Throws ErrorStop when
  // the file cannot be read.
  bool Next(std::string& line);

  // The same without copying: `line` is set to the line's text, which stays
  // valid only until the next call on this reader.
  bool NextView(std::string_view& line);

  // Reads the rest of the file as pairs of lines, a first and a second
  // line, up to the first pair whose second line is `second` (same length,
  // same bytes), sets `first` to that pair's first line and returns true;
  // `first` stays valid until the next call on this reader. Returns false
  // when the file ends before such a pair, also when its last line is a
  // first line without a second. A file of many short pairs is read through
  // at the speed of its bytes this way.
  bool FindPair(std::string_view second, std::string_view& first);

  // How many lines have been read so far.
  size_t LinesRead() const { return linesRead_; }
  // Whether a line feed has been seen and no carriage return: the sign of a
  // file whose lines end with line feeds alone.
  bool SawOnlyLineFeeds() const { return sawLineFeed_ && !sawCarriageReturn_; }

 private:
  bool Fill();
  // The first carriage return at or after begin_: one that ends a line
  // within the buffer, or the one that follows the bytes read.
  const char* NextCarriageReturn();
  // Moves blockStart_ on to the next block that holds a carriage return.
  void FindNextBlockWithReturns();
  // Takes the next line when it ends within the buffer, once a carriage
  // return has been seen; otherwise returns false and changes nothing.
  bool TakeLineInBuffer(std::string_view& line);
  // Sets the positions of the carriage returns from begin_ on afresh.
  void FindCarriageReturnsAgain();
  // Ends the current line at the carriage return `cr` in the buffer and
  // steps over a line feed right after it.
  void EndLineAt(const char* cr);
  // NextView for a line that may run past the bytes in the buffer.
  bool NextViewAcrossReads(std::string_view& line);
  // FindPair over the pairs that end within the buffer, once a carriage
  // return has been seen, for a `second` that holds no carriage return.
  // Returns false, with the first pair that does not end within the buffer
  // left untaken, when none of them is the one.
  bool FindPairInBuffer(std::string_view second, std::string_view& first);

  InputFile& file_;
  // The bytes read, [begin_, end_) not yet taken, followed by a carriage
  // return that ends every search for a line end within the buffer.
  std::unique_ptr<char[]> buffer_;
  size_t begin_ = 0;
  size_t end_ = 0;
  // The carriage returns not yet taken in the 64 bytes of the buffer from
  // blockStart_ on, one bit each (bit i for byte blockStart_ + i); the
  // blocks before it hold none after begin_.
  size_t blockStart_ = 0;
  uint64_t blockReturns_ = 0;
  // The text of a line that runs past the end of the buffer, gathered piece
  // by piece.
  std::string carried_;
  // The first line of a pair read across a refill of the buffer.
  std::string pairFirst_;
  bool atEnd_ = false;
  bool skipLineFeed_ = false;
  bool sawLineFeed_ = false;
  bool sawCarriageReturn_ = false;
  size_t linesRead_ = 0;
};

}  // namespace ofstats
