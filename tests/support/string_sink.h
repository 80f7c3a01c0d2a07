// A console sink that keeps what is written.
#pragma once

#include <string>
#include <string_view>

#include "common/console_sink.h"

namespace ofstats::testing {

class StringSink : public ConsoleSink {
 public:
  explicit StringSink(bool smart = false) : smart_(smart) {}
  void Write(std::string_view bytes) override { text += bytes; }
  bool IsSmartTerminal() const override { return smart_; }
  std::string text;

 private:
  bool smart_;
};

}  // namespace ofstats::testing
