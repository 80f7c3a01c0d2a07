#include "support/ansi_bulletin.h"

namespace ofstats::testing {

namespace {

size_t LittleEndian(const std::string& bytes, size_t at, size_t size) {
  size_t value = 0;
  for (size_t i = size; i-- > 0;) value = value * 256 + static_cast<unsigned char>(bytes[at + i]);
  return value;
}

}  // namespace

AnsiParts ReadAnsi(const std::string& bytes) {
  AnsiParts parts;
  const size_t end = bytes.size() >= 129 ? bytes.size() - 129 : std::string::npos;
  const bool recorded = end != std::string::npos && bytes[end] == '\x1A';
  parts.Text = recorded ? bytes.substr(0, end) : bytes;
  size_t start = 0;
  for (size_t stop; (stop = parts.Text.find("\r\n", start)) != std::string::npos;
       start = stop + 2) {
    parts.Lines.push_back(parts.Text.substr(start, stop - start));
  }
  if (start < parts.Text.size()) parts.Lines.push_back(parts.Text.substr(start));
  if (!recorded) return parts;
  const std::string r = bytes.substr(end + 1);
  SauceFields& s = parts.Sauce.emplace();
  s.Id = r.substr(0, 5);
  s.Version = r.substr(5, 2);
  s.Title = r.substr(7, 35);
  s.Author = r.substr(42, 20);
  s.Group = r.substr(62, 20);
  s.Date = r.substr(82, 8);
  s.FileSize = LittleEndian(r, 90, 4);
  s.DataType = static_cast<unsigned char>(r[94]);
  s.FileType = static_cast<unsigned char>(r[95]);
  s.Columns = LittleEndian(r, 96, 2);
  s.Lines = LittleEndian(r, 98, 2);
  s.TInfo3 = LittleEndian(r, 100, 2);
  s.TInfo4 = LittleEndian(r, 102, 2);
  s.Comments = static_cast<unsigned char>(r[104]);
  s.Flags = static_cast<unsigned char>(r[105]);
  s.Font = r.substr(106, 22);
  return parts;
}

std::string Shown(const std::string& line) {
  std::string shown;
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '\x1B' && i + 1 < line.size() && line[i + 1] == '[') {
      const size_t m = line.find_first_not_of("0123456789;", i + 2);
      if (m != std::string::npos && line[m] == 'm') {
        i = m;
        continue;
      }
    }
    shown += line[i];
  }
  return shown;
}

}  // namespace ofstats::testing
