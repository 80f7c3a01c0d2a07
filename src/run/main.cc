// The of-stats command: one run in the current directory.
#include <signal.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "common/clock.h"
#include "common/console.h"
#include "common/disk_directory.h"
#include "run/run.h"

int main(int argc, char** argv) {
  // A closed pipe shows as a failed write, which ends the run as an error.
  ::signal(SIGPIPE, SIG_IGN);
  std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  ofstats::FileDescriptorSink standardOutput(STDOUT_FILENO,
                                             ofstats::FileDescriptorSink::StandardOutputIsSmart());
  ofstats::FileDescriptorSink standardError(STDERR_FILENO, false);
  ofstats::Console console(standardOutput);
  ofstats::SystemClock clock;
  ofstats::DiskDirectory directory(".");
  ofstats::RunEnvironment environment{console, standardError, clock, directory};
  return ofstats::RunOfStats(arguments, environment);
}
