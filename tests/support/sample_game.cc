#include "support/sample_game.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace ofstats::testing {

void CopySampleGame(const ScratchDirectory& dir) {
  namespace fs = std::filesystem;
  const fs::path sample = fs::path(OF_STATS_SOURCE_DIR) / "examples" / "sample-game";
  for (const auto& entry : fs::directory_iterator(sample)) {
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    dir.WriteFile(entry.path().filename().string(), bytes.str());
  }
}

}  // namespace ofstats::testing
