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
  // Read straight into the string, which has room for what the file holds
  // now, one byte more (a file that grew shows it), and the reading's own
  // room after it (it may still grow or shrink meanwhile). One byte more
  // than a history may hold tells one that is too large.
  std::string bytes;
  try {
    const size_t expected =
        static_cast<size_t>(std::min<uint64_t>(file->Stamp().Size, kLongestHistory)) + 1;
    bytes.reserve(expected + kHistoryReadingRoom);
    bytes.resize(expected);
    size_t filled = 0;
    while (filled <= kLongestHistory) {
      if (filled == bytes.size()) bytes.resize(std::min(2 * filled, kLongestHistory + 1));
      const size_t got = file->Read(bytes.data() + filled, bytes.size() - filled);
      if (got == 0) break;
      filled += got;
    }
    bytes.resize(filled);
  } catch (const ErrorStop& failure) {
    throw ErrorStop("The history " + path + " cannot be read (" + failure.what() + ").");
  }
  return ReadHistory(std::move(bytes), path);
}

}  // namespace ofstats
