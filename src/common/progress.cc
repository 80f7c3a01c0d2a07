#include "common/progress.h"

#include <string>

#include "common/cp437.h"
#include "common/wait_for_next_clock_second.h"

namespace ofstats {

namespace {
constexpr size_t kWrapColumn = 75;
}

void Progress::Start(std::string_view message) {
  if (quiet_) return;
  std::string text(kPhaseMark);
  text += message;
  messageLength_ = text.size();
  console_.Write(text);
}

void Progress::StartAfterOpenLine(std::string_view message) {
  if (quiet_) return;
  console_.EndLine();
  console_.EndLine();
  Start(message);
}

void Progress::ShowItem(std::string_view item) {
  if (quiet_) return;
  if (console_.Column() > kWrapColumn) {
    console_.EndLine();
    console_.Write(Repeat(' ', messageLength_));
  }
  std::string text(item);
  text += ' ';
  console_.Write(text);
}

void Progress::ShowPacedItem(std::string_view item) {
  if (quiet_) return;
  ShowItem(item);
  WaitForNextClockSecond(clock_);
}

}  // namespace ofstats
