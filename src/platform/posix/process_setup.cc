#include "platform/process_setup.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace ofstats {

void PrepareProcess() {
  // A closed pipe on standard output and a file-size limit both make a
  // write fail, which is then an error stop like any other.
  ::signal(SIGPIPE, SIG_IGN);
  ::signal(SIGXFSZ, SIG_IGN);
}

std::vector<std::string> ProgramArguments(int argc, char** argv) {
  if (argc <= 1) return {};
  return std::vector<std::string>(argv + 1, argv + argc);
}

std::string EnterDirectory(const std::string& path) {
  if (::chdir(path.c_str()) == 0) return std::string();
  return std::strerror(errno);
}

}  // namespace ofstats
