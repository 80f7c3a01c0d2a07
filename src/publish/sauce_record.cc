#include "publish/sauce_record.h"

#include <stdexcept>

namespace ofstats {

namespace {

// The record's fields, in order (offsets from its start; numbers are
// little-endian, texts padded with blanks unless said otherwise):
//   0  ID        5  "SAUCE"
//   5  Version   2  "00"
//   7  Title    35
//  42  Author   20
//  62  Group    20
//  82  Date      8  CCYYMMDD
//  90  FileSize  4  the file's size before the end-of-file byte
//  94  DataType  1  1: character data
//  95  FileType  1  1: ANSi
//  96  TInfo1    2  the width in columns
//  98  TInfo2    2  the number of lines
// 100  TInfo3    2  0
// 102  TInfo4    2  0
// 104  Comments  1  0: no comment block before the record
// 105  TFlags    1  the ANSi flags, below
// 106  TInfoS   22  the font's name, padded with NUL bytes
constexpr unsigned char kCharacterData = 1;
constexpr unsigned char kAnsiFile = 1;
// ANSi flags: bit 0 clear, blinking as blinking rather than bright
// backgrounds (iCE colour off; the bulletins use neither); bits 1-2 01,
// letters 8 pixels apart, as the font is drawn without a ninth column;
// bits 3-4 00, no preference of aspect ratio.
constexpr unsigned char kAnsiFlags = 0x02;
constexpr const char* kFont = "IBM VGA";

void AddPaddedText(std::string& record, const std::string& text, size_t width, char pad,
                   const char* field) {
  if (text.size() > width) {
    throw std::invalid_argument(std::string("SAUCE ") + field + " longer than its field");
  }
  record += text;
  record.append(width - text.size(), pad);
}

// `value` as `bytes` bytes, the lowest first.
void AddNumber(std::string& record, size_t value, size_t bytes, const char* field) {
  if (bytes < sizeof(size_t) && value >> (8 * bytes) != 0) {
    throw std::invalid_argument(std::string("SAUCE ") + field + " does not fit its field");
  }
  for (size_t i = 0; i < bytes; ++i) record += static_cast<char>((value >> (8 * i)) & 0xFF);
}

bool EightDigits(const std::string& date) {
  if (date.size() != 8) return false;
  for (char c : date) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

}  // namespace

std::string SauceRecord(const SauceDescription& description) {
  if (!EightDigits(description.Date)) {
    throw std::invalid_argument("SAUCE date is not CCYYMMDD");
  }
  std::string record = "SAUCE00";
  record.reserve(kSauceRecordSize);
  AddPaddedText(record, description.Title, 35, ' ', "title");
  AddPaddedText(record, description.Author, 20, ' ', "author");
  AddPaddedText(record, description.Group, 20, ' ', "group");
  record += description.Date;
  AddNumber(record, description.FileSize, 4, "file size");
  record += static_cast<char>(kCharacterData);
  record += static_cast<char>(kAnsiFile);
  AddNumber(record, description.Columns, 2, "columns");
  AddNumber(record, description.Lines, 2, "lines");
  AddNumber(record, 0, 2, "TInfo3");
  AddNumber(record, 0, 2, "TInfo4");
  record += '\0';  // no comments
  record += static_cast<char>(kAnsiFlags);
  AddPaddedText(record, kFont, 22, '\0', "font");
  return record;
}

}  // namespace ofstats
