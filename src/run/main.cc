// The of-stats command: one run in the game directory, the current one or
// the one --directory enters.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "common/console.h"
#include "common/error_stop.h"
#include "history/board_identity.h"
#include "platform/board_system.h"
#include "platform/disk_directory.h"
#include "platform/process_setup.h"
#include "platform/processors.h"
#include "platform/standard_stream.h"
#include "platform/system_clock.h"
#include "run/run.h"

int main(int argc, char** argv) {
  ofstats::PrepareProcess();
  const std::vector<std::string> arguments = ofstats::ProgramArguments(argc, argv);
  ofstats::StandardStream standardOutput(ofstats::StandardStream::Which::Output);
  ofstats::StandardStream standardError(ofstats::StandardStream::Which::Error);
  ofstats::Console console(standardOutput);
  ofstats::SystemClock clock;
  ofstats::DiskDirectory directory(".");
  // Any of the ways to find the winners file's line ends can be named here,
  // to measure or check it; the ranks are the same with each.
  const char* search = std::getenv("OF_STATS_WINNERS_SEARCH");
  ofstats::RunEnvironment environment{console, standardError, clock, directory,
                                      ofstats::LineEndSearchNamed(search ? search : "")};
  // The winners file is read in parts side by side, one for each
  // processor allowed; OF_STATS_WINNERS_PARTS=1 reads it in one.
  const char* parts = std::getenv("OF_STATS_WINNERS_PARTS");
  environment.WinnersParts =
      parts != nullptr && std::string_view(parts) == "1"
          ? 1
          : std::min(ofstats::AllowedProcessors(), ofstats::kMostWinnersParts);
  // The directory is the current one: --directory makes its folder that.
  environment.EnterDirectory = ofstats::EnterDirectory;
  environment.GameDirectoryPath = [] {
    std::string why;
    std::string path = ofstats::CurrentDirectoryPath(why);
    if (path.empty()) {
      throw ofstats::ErrorStop("The game directory's full path cannot be told (" + why + ").");
    }
    return path;
  };
  environment.NewHistoryIdentity = [] {
    std::array<uint8_t, 16> bytes{};
    std::string why;
    if (!ofstats::SystemRandomBytes(bytes, why)) {
      throw ofstats::ErrorStop(
          "A new history cannot take an identity: the system's random "
          "source failed (" +
          why + ").");
    }
    return ofstats::RandomUuidText(bytes);
  };
  return ofstats::RunOfStats(arguments, environment);
}
