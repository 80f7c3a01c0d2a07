// The history's file read whole, whatever its stamp said of its size when
// it was opened and however its reads hand its bytes out.
#include "history/history_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "common/error_stop.h"
#include "history/run_history.h"
#include "support/memory_directory.h"

namespace ofstats {
namespace {

using testing::MemoryDirectory;

RunFacts HistoryFileFacts(const std::vector<std::string>& names) {
  RunFacts facts;
  for (size_t i = 0; i < names.size(); ++i) {
    PlayerFacts player;
    player.Place = i + 1;
    player.Name = names[i];
    player.Rank = static_cast<float>(10 * (i + 1));
    facts.Players.push_back(player);
  }
  return facts;
}

std::string HistoryFileText() {
  RunHistory history;
  for (int run = 0; run < 3; ++run) {
    history = AdvanceHistory(history, HistoryFileFacts({"Ann", "Bob", "Cy"}),
                             RunStamp{"2026-12-1" + std::to_string(run) + "T03:00:00+01:00"}, {},
                             RunOptions{});
  }
  history.Identity = "0f1e2d3c-4b5a-4978-8695-a4b3c2d1e0f9";
  history.GameDirectory = "/orbis";
  return HistoryText(history);
}

// The size a stamp tells that is the file's own.
constexpr uint64_t kHistoryFileTrueSize = ~uint64_t{0};

struct HistoryFileCase {
  const char* what;
  uint64_t stampSize;          // the size the file's stamp tells
  std::vector<size_t> pieces;  // the most bytes each read hands out
};

class HistoryFileTest : public ::testing::TestWithParam<HistoryFileCase> {};

TEST_P(HistoryFileTest, ReadsTheWholeFile) {
  const HistoryFileCase& c = GetParam();
  const std::string text = HistoryFileText();
  MemoryDirectory dir;
  dir.Files["runs.json"] = text;
  dir.ReadPieces = c.pieces;
  dir.Stamps = [&](const std::string&) {
    FileStamp stamp;
    stamp.Size = c.stampSize == kHistoryFileTrueSize ? text.size() : c.stampSize;
    return stamp;
  };
  EXPECT_EQ(HistoryText(ReadHistoryFile(dir, "runs.json")), text) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HistoryFileTest,
    ::testing::Values(HistoryFileCase{"as large as it is", kHistoryFileTrueSize, {}},
                      HistoryFileCase{"told as empty", 0, {}},
                      HistoryFileCase{"grown since", 7, {}},
                      HistoryFileCase{"grown since, read in pieces", 1, {5, 3}},
                      HistoryFileCase{"shrunk since", 1u << 20, {1000}}));

TEST(HistoryFileTest, AFileThatGrewBeyondAHistoryIsRefused) {
  MemoryDirectory dir;
  dir.Files["runs.json"] = std::string(kLongestHistory + 10, ' ');
  dir.Stamps = [](const std::string&) { return FileStamp{}; };
  try {
    ReadHistoryFile(dir, "runs.json");
    FAIL() << "read";
  } catch (const ErrorStop& stop) {
    EXPECT_NE(std::string(stop.what()).find("larger than a history can be"), std::string::npos)
        << stop.what();
  }
}

TEST(HistoryFileTest, NoFileIsAnEmptyHistory) {
  MemoryDirectory dir;
  EXPECT_TRUE(ReadHistoryFile(dir, "runs.json").Empty());
}

}  // namespace
}  // namespace ofstats
