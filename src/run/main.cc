// The of-stats command: one run in the game directory, the current one or
// the one --directory enters.
#include <cstdlib>
#include <string>
#include <vector>

#include "common/console.h"
#include "platform/disk_directory.h"
#include "platform/process_setup.h"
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
  // The directory is the current one: --directory makes its folder that.
  environment.EnterDirectory = ofstats::EnterDirectory;
  return ofstats::RunOfStats(arguments, environment);
}
