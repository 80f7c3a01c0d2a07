// Where console bytes go: standard output or standard error in a real run,
// a string in tests.
#pragma once

#include <string_view>

namespace ofstats {

class ConsoleSink {
 public:
  virtual ~ConsoleSink() = default;
  // Writes the bytes (UTF-8) and flushes them. Throws ErrorStop when they
  // cannot be written (a closed pipe, a full disk).
  virtual void Write(std::string_view bytes) = 0;
  // Whether clearing the screen means anything here (a real terminal).
  virtual bool IsSmartTerminal() const = 0;
};

}  // namespace ofstats
