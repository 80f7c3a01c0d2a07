#include "common/column_writer.h"

namespace ofstats {

void ColumnWriter::Write(std::string_view text) {
  output_.Write(text);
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

void ColumnWriter::ColumnStop(size_t n) {
  size_t before = n - 1;
  if (onLine_ > before) EndLine();
  Write(std::string(before - onLine_, ' '));
}

}  // namespace ofstats
