#include "report/column_writer.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace ofstats {

void ColumnWriter::Write(std::string_view text) {
  if (std::none_of(text.begin(), text.end(), IsControlByte)) {
    output_.Write(text);
  } else {
    output_.Write(AsInReport(text));
  }
  onLine_ += text.size();
}

void ColumnWriter::EndLine() {
  output_.Write("\r\n");
  onLine_ = 0;
}

void ColumnWriter::WriteLine(std::string_view text) {
  Write(text);
  EndLine();
}

void ColumnWriter::ColumnStop(size_t column) {
  // Column 0 would count SIZE_MAX characters before it: blanks without end.
  if (column < 1) throw std::invalid_argument("a column stop at column 0 (columns count from 1)");
  const size_t before = column - 1;
  if (onLine_ > before) EndLine();
  // Blanks up to the column, a line's width of them at a time.
  static constexpr std::string_view kBlanks =
      "                                                                                ";
  for (size_t left = before - onLine_; left > 0;) {
    const size_t now = left < kBlanks.size() ? left : kBlanks.size();
    Write(kBlanks.substr(0, now));
    left -= now;
  }
}

}  // namespace ofstats
