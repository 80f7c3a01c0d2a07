#include "common/console.h"

#include "common/cp437.h"

namespace ofstats {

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
