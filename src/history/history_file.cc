#include "history/history_file.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>

#include "common/error_stop.h"

namespace ofstats {

RunHistory ReadHistoryFile(Directory& directory, const std::string& path) {
  std::unique_ptr<InputFile> file = directory.OpenPathForReading(path, "history");
  if (!file) return RunHistory{};
  // One byte more than a history may hold tells one that is too large.
  std::string bytes;
  char buffer[65536];
  try {
    // Room for what the file holds now, so that its bytes are not moved as
    // they come (it may still grow or shrink meanwhile).
    bytes.reserve(static_cast<size_t>(std::min<uint64_t>(file->Stamp().Size, kLongestHistory)) + 1);
    for (size_t got;
         bytes.size() <= kLongestHistory && (got = file->Read(buffer, sizeof buffer)) > 0;) {
      bytes.append(buffer, got);
    }
  } catch (const ErrorStop& failure) {
    throw ErrorStop("The history " + path + " cannot be read (" + failure.what() + ").");
  }
  return ReadHistory(std::move(bytes), path);
}

}  // namespace ofstats
