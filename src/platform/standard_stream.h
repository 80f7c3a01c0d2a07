// The process's standard output and standard error as console sinks.
#pragma once

#include "common/console_sink.h"

namespace ofstats {

class StandardStream : public ConsoleSink {
 public:
  enum class Which { Output, Error };

  // Standard output is smart when it is a terminal that understands screen
  // clearing (TERM set and not "dumb"); standard error never clears.
  explicit StandardStream(Which which);
  // Writes every byte, retrying interrupted and partial writes.
  void Write(std::string_view bytes) override;
  bool IsSmartTerminal() const override { return smart_; }

 private:
  Which which_;
  bool smart_;
};

}  // namespace ofstats
