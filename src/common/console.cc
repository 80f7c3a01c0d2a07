#include "common/console.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "common/cp437.h"
#include "common/error_stop.h"

namespace ofstats {

void FileDescriptorSink::Write(std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t written = ::write(fd_, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      throw ErrorStop(std::string("the console cannot be written (") + std::strerror(errno) + ").");
    }
    bytes.remove_prefix(static_cast<size_t>(written));
  }
}

bool FileDescriptorSink::StandardOutputIsSmart() {
  if (!::isatty(STDOUT_FILENO)) return false;
  const char* term = std::getenv("TERM");
  return term != nullptr && *term != '\0' && std::strcmp(term, "dumb") != 0;
}

void Console::Clear() {
  if (sink_.IsSmartTerminal()) sink_.Write("\x1b[H\x1b[2J");
  column_ = 1;
}

void Console::Write(std::string_view cp437Text) {
  if (cp437Text.empty()) return;
  sink_.Write(Cp437ToUtf8(cp437Text));
  column_ += cp437Text.size();
}

void Console::WriteLine(std::string_view cp437Text) {
  Write(cp437Text);
  EndLine();
}

void Console::EndLine() {
  sink_.Write("\n");
  column_ = 1;
}

}  // namespace ofstats
