#include "ranking/winners_file.h"

#include "common/error_stop.h"
#include "common/line_reader.h"
#include "common/text_value.h"

namespace ofstats {

float LookUpRank(Directory& directory, const std::string& name) {
  std::unique_ptr<InputFile> file = directory.OpenForReading(kWinnersFileName);
  if (!file) return 0;
  LineReader lines(*file);
  std::string_view numberLine;
  // The name lines are compared where they stand in the reader's buffer,
  // and only the matching pair's number is ever converted: a long file is
  // read through at the speed of its bytes.
  try {
    if (lines.FindPair(name, numberLine)) return TextValue(numberLine);
  } catch (const ErrorStop& failure) {
    throw ErrorStop(file->Name() + ", line " + std::to_string(lines.LinesRead() + 1) + ": " +
                    failure.what());
  }
  return 0;
}

}  // namespace ofstats
