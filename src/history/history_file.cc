#include "history/history_file.h"

#include <memory>

#include "common/error_stop.h"

namespace ofstats {

RunHistory ReadHistoryFile(Directory& directory, const std::string& path) {
  std::unique_ptr<InputFile> file = directory.OpenPathForReading(path, "history");
  if (!file) return RunHistory{};
  // One byte more than a history may hold tells one that is too large.
  std::string bytes;
  char buffer[65536];
  try {
    for (size_t got;
         bytes.size() <= kLongestHistory && (got = file->Read(buffer, sizeof buffer)) > 0;) {
      bytes.append(buffer, got);
    }
  } catch (const ErrorStop& failure) {
    throw ErrorStop("The history " + path + " cannot be read (" + failure.what() + ").");
  }
  return ReadHistory(bytes, path);
}

}  // namespace ofstats
