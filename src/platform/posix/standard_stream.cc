/*
 * Sends console text straight to the process's output or error descriptor, without a buffer of its
 * own, and settles once, at construction, whether the terminal is smart.
 */
#include "platform/standard_stream.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/error_stop.h"

namespace ofstats {

namespace {

int DescriptorOf(StandardStream::Which which) {
  return which == StandardStream::Which::Output ? STDOUT_FILENO : STDERR_FILENO;
}

bool IsSmart(StandardStream::Which which) {
  if (which != StandardStream::Which::Output || !::isatty(STDOUT_FILENO)) return false;
  const char* term = std::getenv("TERM");
  return term != nullptr && *term != '\0' && std::strcmp(term, "dumb") != 0;
}

}  // namespace

StandardStream::StandardStream(Which which) : which_(which), smart_(IsSmart(which)) {}

void StandardStream::Write(std::string_view bytes) {
  const int fd = DescriptorOf(which_);
  while (!bytes.empty()) {
    ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      // Interrupted before any byte went out, so the same bytes are tried again.
      if (errno == EINTR) continue;
      throw ErrorStop(std::string("the console cannot be written (") + std::strerror(errno) + ").");
    }
    // When 4 of 10 bytes were taken, the loop goes on with the last 6.
    bytes.remove_prefix(static_cast<size_t>(written));
  }
}

}  // namespace ofstats
