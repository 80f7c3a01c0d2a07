// A colour bulletin read back, as a board's viewer reads it: its lines as
// shown (the colour sequences taken out) and its SAUCE record's fields.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace ofstats::testing {

// The fields of a SAUCE record, numbers decoded, texts as they stand.
struct SauceFields {
  std::string Id;       // "SAUCE"
  std::string Version;  // "00"
  std::string Title, Author, Group, Date;
  size_t FileSize = 0;
  int DataType = 0, FileType = 0;
  size_t Columns = 0, Lines = 0, TInfo3 = 0, TInfo4 = 0;
  int Comments = 0, Flags = 0;
  std::string Font;  // all 22 bytes, NULs too
};

// A colour bulletin's parts: the bytes before the end-of-file byte, their
// lines (each with its line end "\r\n" taken off; a text that does not
// end in CR LF keeps its rest as a last line), and the record after it.
struct AnsiParts {
  std::string Text;
  std::vector<std::string> Lines;
  std::optional<SauceFields> Sauce;  // absent: no end-of-file byte and 128 bytes after it
};
AnsiParts ReadAnsi(const std::string& bytes);

// `line` without its "ESC [ ... m" sequences: what a viewer shows of it.
std::string Shown(const std::string& line);

}  // namespace ofstats::testing
