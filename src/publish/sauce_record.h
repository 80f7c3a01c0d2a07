// The SAUCE record: the 128 bytes at the end of an ANSI art file that tell
// a board's viewer what the file is (its title, author, date, size and
// width), after the end-of-file byte that stops a display before them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace ofstats {

// What the record tells of a file of ANSI text. Texts are code page 437.
struct SauceDescription {
  std::string Title;    // at most 35 characters
  std::string Author;   // at most 20
  std::string Group;    // at most 20
  std::string Date;     // CCYYMMDD, eight digits
  size_t FileSize = 0;  // the file's bytes before its end-of-file byte
  size_t Columns = 80;  // the width it is drawn at
  size_t Lines = 0;     // the lines it holds
};

// The size of a SAUCE record.
inline constexpr size_t kSauceRecordSize = 128;

// The end-of-file byte (Ctrl-Z) that stands before the record.
inline constexpr char kSauceEndOfFile = '\x1A';

// The record (version 00, no comment block) of `description` as the
// character data of an ANSi file in the IBM VGA font, 8 pixels a
// character: kSauceRecordSize bytes. Throws std::invalid_argument when a
// text is longer than its field, the date is not eight digits, or the size
// or a count does not fit its field.
std::string SauceRecord(const SauceDescription& description);

}  // namespace ofstats
