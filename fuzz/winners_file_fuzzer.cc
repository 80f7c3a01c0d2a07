// Fuzzes the winners file lookup: the input is written as WINNERS.ORB and a
// few names, among them names taken from the input, are looked up in one
// read of it. Each
// result must be the one a plain reading of the pairs gives, both from the
// file on disk and from the same bytes handed out a few at a time, and with
// either way of finding the line ends.
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "common/error_stop.h"
#include "common/text_value.h"
#include "fuzz_support.h"
#include "platform/disk_directory.h"
#include "ranking/winners_file.h"
#include "support/memory_file.h"

namespace {

// The file's lines: each ends at a carriage return, a line feed right after
// it belongs to the line end, and a last line without a line end counts.
std::vector<std::string> Lines(std::string_view bytes) {
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < bytes.size()) {
    size_t cr = bytes.find('\r', at);
    if (cr == std::string_view::npos) {
      lines.emplace_back(bytes.substr(at));
      break;
    }
    lines.emplace_back(bytes.substr(at, cr - at));
    at = cr + 1;
    if (at < bytes.size() && bytes[at] == '\n') ++at;
  }
  return lines;
}

// The winners file in memory, read in pieces of a few bytes, so that lines
// run over the edges of reads.
class PiecewiseDirectory : public ofstats::Directory {
 public:
  explicit PiecewiseDirectory(std::string_view bytes) : bytes_(bytes) {}
  std::unique_ptr<ofstats::InputFile> OpenForReading(const std::string& upperName) override {
    if (upperName != ofstats::kWinnersFileName) return nullptr;
    return std::make_unique<ofstats::testing::MemoryFile>(
        upperName, ofstats::testing::BorrowedBytes{bytes_}, std::vector<size_t>{3, 1, 7, 2, 65});
  }
  std::unique_ptr<ofstats::ReportOutput> CreateReport(const std::string&) override {
    std::abort();  // a lookup never writes
  }

 private:
  std::string_view bytes_;
};

float ExpectedRank(const std::vector<std::string>& lines, const std::string& name) {
  for (size_t i = 0; i + 1 < lines.size(); i += 2) {
    if (lines[i + 1] == name) return ofstats::TextValue(lines[i]);
  }
  return 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  auto& scratch = ofstats::fuzzing::ProcessDirectory::Get();
  scratch.WriteFile("WINNERS.ORB", bytes);
  ofstats::DiskDirectory disk(scratch.Path());
  PiecewiseDirectory pieces(bytes);

  std::vector<std::string> lines = Lines(bytes);
  std::vector<std::string> names = {"", "Zorro", "NONE"};
  if (lines.size() > 1) names.push_back(lines[1]);
  if (!lines.empty()) names.push_back(lines.back());
  if (lines.size() > 2) names.push_back(lines[lines.size() / 2]);

  for (int run = 0; run < 4; ++run) {
    ofstats::Directory* const directory =
        run % 2 == 0 ? static_cast<ofstats::Directory*>(&disk) : &pieces;
    const auto search =
        run < 2 ? ofstats::LineEndSearch::Fastest : ofstats::LineEndSearch::Portable;
    // All names are looked up in one read of the file, as the roster's are.
    ofstats::WinnersFile winners(*directory, names, search);
    for (const std::string& name : names) {
      float expected = ExpectedRank(lines, name);
      float got;
      try {
        got = winners.LookUpRank(name);
      } catch (const ofstats::ErrorStop& stop) {
        std::fprintf(stderr, "a readable winners file gave an error stop: %s\n", stop.what());
        std::abort();
      }
      if (std::bit_cast<uint32_t>(got) != std::bit_cast<uint32_t>(expected)) {
        std::fprintf(stderr, "rank of \"%s\" (%s, %s): got %g, expected %g\n", name.c_str(),
                     directory == &disk ? "from disk" : "in pieces",
                     run < 2 ? "fastest search" : "portable search", static_cast<double>(got),
                     static_cast<double>(expected));
        std::abort();
      }
    }
  }
  return 0;
}
