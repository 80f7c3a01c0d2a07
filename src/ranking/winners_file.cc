#include "ranking/winners_file.h"

#include "common/text_lines.h"
#include "common/text_value.h"

namespace ofstats {

float LookUpRank(Directory& directory, const std::string& name) {
  std::unique_ptr<InputFile> file = directory.OpenForReading(kWinnersFileName);
  if (!file) return 0;
  LineReader lines(*file);
  std::string numberLine;
  std::string nameLine;
  // Only the matching pair's number is ever converted: a long file is read
  // through at the speed of its lines.
  while (lines.Next(numberLine)) {
    if (!lines.Next(nameLine)) break;
    if (nameLine == name) return TextValue(numberLine);
  }
  return 0;
}

}  // namespace ofstats
