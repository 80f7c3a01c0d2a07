// Writing report lines with column stops.
//
// The writer counts the characters written on the current line since its
// last line end; a column stop aligns the next cell without padding or
// cutting the cells before it. The report's only control bytes are the
// CR LF line ends that EndLine writes: a byte below 32 or the byte 127 in a
// text (a player name from a game file) is written as "?", so that nothing
// a game file holds can act on the terminal or printer of a reader.
#pragma once

#include <string>
#include <string_view>

#include "common/byte_sink.h"
#include "common/cp437.h"

namespace ofstats {

class ColumnWriter {
 public:
  explicit ColumnWriter(ByteSink& output) : output_(output) {}

  // Writes text on the current line, each control byte in it as "?"; a
  // carriage return or line feed in it is text too and ends no line.
  void Write(std::string_view text);
  // Ends the line with carriage return and line feed.
  void EndLine();
  // Writes text as Write does and ends the line.
  void WriteLine(std::string_view text);
  // A column stop at `column`, counted from 1 (the line's first
  // character): blanks until column - 1 characters stand on the line;
  // nothing when exactly column - 1 stand there; when more stand there, a
  // line end and column - 1 blanks on the new line. A column below 1 is a
  // fault of the calling code, not of any input: it throws
  // std::invalid_argument (which the program's entry reports as a failed
  // run) and writes nothing.
  void ColumnStop(size_t column);

 private:
  ByteSink& output_;
  size_t onLine_ = 0;
};

}  // namespace ofstats
