// Fuzzes the winners file lookup: the input is written as WINNERS.ORB and a
// few names, among them names taken from the input, are looked up in one
// read of it. Each result must be the one the plain reading of the pairs
// gives, both from the file on disk and from the same bytes handed out a few
// at a time, with every way of finding the line ends that this processor
// runs, read whole and in parts side by side.
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/error_stop.h"
#include "fuzz_support.h"
#include "platform/disk_directory.h"
#include "ranking/line_end_search.h"
#include "ranking/winners_file.h"
#include "support/memory_directory.h"
#include "support/plain_winners_reading.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  auto& scratch = ofstats::fuzzing::ProcessDirectory::Get();
  scratch.WriteFile("WINNERS.ORB", bytes);
  ofstats::DiskDirectory disk(scratch.Path());
  // The same bytes in memory, read a few at a time, so that lines run over
  // the edges of reads.
  ofstats::testing::MemoryDirectory pieces;
  pieces.Files[ofstats::kWinnersFileName] = std::string(bytes);
  pieces.ReadPieces = {3, 1, 7, 2, 65};

  const std::vector<std::string> lines = ofstats::testing::WinnersLines(bytes);
  std::vector<std::string> names = {"", "Zorro", "NONE"};
  if (lines.size() > 1) names.push_back(lines[1]);
  if (!lines.empty()) names.push_back(lines.back());
  if (lines.size() > 2) names.push_back(lines[lines.size() / 2]);

  // The file is also read in two to four parts side by side, whose edges
  // the input's first bytes put anywhere in it.
  const uint64_t partBytes = size < 2 ? 1 : 1 + (data[0] | data[1] << 8) % (size - 1);
  const size_t parts = size < 3 ? 2 : 2 + data[2] % 3;
  // Read side by side, or the last part first, so that each part knows
  // where the next one's first line starts.
  const bool lastPartFirst = size >= 4 && (data[3] & 1) != 0;
  for (const ofstats::LineEndSearch* search : ofstats::SupportedLineEndSearches()) {
    for (const ofstats::WinnersReading& reading :
         {ofstats::WinnersReading{.Search = search}, ofstats::WinnersReading{.Search = search,
                                                     .Parts = parts,
                                                     .PartBytes = partBytes,
                                                     .ReadBytes = 64,
                                                     .LastPartFirst = lastPartFirst}}) {
      for (ofstats::Directory* directory :
           {static_cast<ofstats::Directory*>(&disk), static_cast<ofstats::Directory*>(&pieces)}) {
        // All names are looked up in one read of the file, as the roster's are.
        ofstats::WinnersFile winners(*directory, names, reading);
        for (const std::string& name : names) {
          const float expected = ofstats::testing::PlainRankOf(lines, name);
          float got;
          try {
            got = winners.LookUpRank(name);
          } catch (const ofstats::ErrorStop& stop) {
            std::fprintf(stderr, "a readable winners file gave an error stop: %s\n", stop.what());
            std::abort();
          }
          if (std::bit_cast<uint32_t>(got) != std::bit_cast<uint32_t>(expected)) {
            std::fprintf(stderr,
                         "rank of \"%s\" (%s, %.*s search, %zu parts): got %g, expected %g\n",
                         name.c_str(), directory == &disk ? "from disk" : "in pieces",
                         static_cast<int>(search->Name.size()), search->Name.data(), reading.Parts,
                         static_cast<double>(got), static_cast<double>(expected));
            std::abort();
          }
        }
      }
    }
  }
  return 0;
}
