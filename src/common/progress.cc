#include "common/progress.h"

#include "common/cp437.h"
#include "common/wait_for_next_clock_second.h"

namespace ofstats {

namespace {
constexpr size_t kWrapColumn = 75;
}

void Progress::Start() {
  if (!quiet_) console_.Write(message_);
}

void Progress::StartAfterOpenLine() {
  if (quiet_) return;
  console_.EndLine();
  console_.EndLine();
  console_.Write(message_);
}

void Progress::ShowItem(std::string_view item) {
  if (quiet_) return;
  if (console_.Column() > kWrapColumn) {
    console_.EndLine();
    console_.Write(Repeat(' ', message_.size()));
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
