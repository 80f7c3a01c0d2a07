// Fuzzes the game file reader over the bytes of one whole game file.
//
// The file is read three times: in one piece, in reads of a few bytes each
// and in reads of odd, larger sizes, so that line ends fall on the edges of
// reads. The readings must agree, field for field or on the error stop's
// words. An error stop is an expected outcome; any other exception, a crash
// or a sanitizer report is a finding.
// A file that reads well is then taken through the game's standings.
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/error_stop.h"
#include "fuzz_support.h"
#include "games/game_file_reader.h"
#include "standings/game_standings.h"
#include "standings/player_roster.h"
#include "support/memory_file.h"

namespace {

using ofstats::fuzzing::SteppingClock;
using ofstats::testing::BorrowedBytes;
using ofstats::testing::MemoryFile;

// Everything one reading gives, as text, floats by their bits.
std::string Outcome(std::string_view bytes, std::vector<size_t> pieces) {
  MemoryFile file("ORB07.DAT", BorrowedBytes{bytes}, std::move(pieces));
  SteppingClock clock;
  ofstats::GameRow row;
  ofstats::GameSlots slots;
  std::string stateCode;
  try {
    ofstats::ReadGameFile(file, clock, row, slots, stateCode);
  } catch (const ofstats::ErrorStop& stop) {
    return std::string("error stop: ") + stop.what();
  }
  auto bits = [](float x) { return std::to_string(std::bit_cast<uint32_t>(x)) + "|"; };
  std::string out = row.GameKind + "|" + row.Visibility + "|" + row.FortsAllowed + "|" +
                    row.MinMaxPlayers + "|" + bits(row.JoinedCount) + bits(row.CommandSetsIn) +
                    row.WinningPlayer + "|" + stateCode + "|";
  for (int s = 1; s <= ofstats::kSlotCount; ++s) {
    const ofstats::GameSlot& slot = slots[s];
    out += slot.PlayerName + "|" + bits(slot.DaysSinceTurn) + bits(slot.Commendations) +
           bits(slot.Armies) + bits(slot.Countries);
  }
  for (bool detailed : {false, true}) {
    ofstats::RunOptions options;
    options.Detailed = detailed;
    options.Quiet = true;
    ofstats::PlayerRoster roster;
    ofstats::GameRow derived = row;
    ofstats::DeriveStandings(stateCode, slots, options, derived);
    ofstats::RecordGame(ofstats::GameStateAndSlots{7, stateCode, slots}, options, roster);
    out += derived.WinningPlayer + "|" + derived.StatusText + "|" + bits(derived.ArmyPercent) +
           bits(derived.CountryPercent) + std::to_string(roster.Count()) + "|";
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::string whole = Outcome(bytes, {});
  const std::vector<size_t> small = {1, 2, 3, 5, 8, 13, 64};
  const std::vector<size_t> odd = {100, 4097, 63, 1000, 255};
  for (const std::vector<size_t>& pieces : {small, odd}) {
    std::string inPieces = Outcome(bytes, pieces);
    if (whole != inPieces) {
      std::fprintf(stderr, "reading in one piece and in pieces differ:\n%s\n%s\n", whole.c_str(),
                   inPieces.c_str());
      std::abort();
    }
  }
  return 0;
}
