// The console: where the run shows its banner and progress.
//
// The run writes code page 437 text; the console shows it as UTF-8 on the
// terminal and counts its output column by characters, so that progress lists
// can wrap at a fixed column.
#pragma once

#include <cstddef>
#include <string_view>

#include "common/console_sink.h"

namespace ofstats {

class Console {
 public:
  explicit Console(ConsoleSink& sink) : sink_(sink) {}

  // Clears the screen, only on a smart terminal; the column is 1 afterwards.
  void Clear();
  // Writes code page 437 text without a line end.
  void Write(std::string_view cp437Text);
  // Writes code page 437 text and a line end.
  void WriteLine(std::string_view cp437Text = {});
  // Ends the line: the next text starts in column 1.
  void EndLine();
  // The column the next character will stand in (1 = first column).
  size_t Column() const { return column_; }

 private:
  ConsoleSink& sink_;
  size_t column_ = 1;
};

}  // namespace ofstats
