// Writing report lines with column stops.
//
// The writer counts the characters written on the current line since its
// last line end; a column stop aligns the next cell without padding or
// cutting the cells before it.
#pragma once

#include <string>
#include <string_view>

#include "platform/directory.h"

namespace ofstats {

class ColumnWriter {
 public:
  explicit ColumnWriter(ReportOutput& output) : output_(output) {}

  // Writes text on the current line (it holds no line end).
  void Write(std::string_view text);
  // Ends the line with carriage return and line feed.
  void EndLine();
  // Writes text and ends the line.
  void WriteLine(std::string_view text);
  // A column stop at column n: blanks until n - 1 characters stand on the
  // line; nothing when exactly n - 1 stand there; when more stand there, a
  // line end and n - 1 blanks on the new line.
  void ColumnStop(size_t n);

 private:
  ReportOutput& output_;
  size_t onLine_ = 0;
};

}  // namespace ofstats
