#include "platform/process_setup.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif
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
#if defined(__GLIBC__)
  // A run is short and its memory small (a few MiB at the most): the
  // allocator takes it from the system in one step and keeps what is freed
  // for the next use, rather than growing the heap a page at a time, mapping
  // each large buffer (the winners file's reads) and unmapping it again
  // (costly once other threads have run), and setting up an arena of its own
  // for each thread that reads a part of the winners file.
  ::mallopt(M_ARENA_MAX, 1);
  ::mallopt(M_MMAP_THRESHOLD, 64 << 20);
  ::mallopt(M_TRIM_THRESHOLD, 64 << 20);
  ::mallopt(M_TOP_PAD, 1 << 20);
#endif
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
