/*
 * Lays out phase messages and their items on the console. Start records the length of the phase
 * mark and message, ShowItem indents wrapped lines by it, and ShowNotice sets a flag that makes
 * the next item begin a fresh indented line.
 */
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
  indentNext_ = false;
  console_.Write(text);
}

void Progress::StartAfterOpenLine(std::string_view message) {
  if (quiet_) return;
  if (!indentNext_) console_.EndLine();  // a notice has ended the line already
  console_.EndLine();
  Start(message);
}

void Progress::ShowItem(std::string_view item) {
  if (quiet_) return;
  if (indentNext_ || console_.Column() > kWrapColumn) {
    // A notice has already ended its line; ending it again would leave an empty one.
    if (console_.Column() > 1) console_.EndLine();
    console_.Write(Repeat(' ', messageLength_));
    indentNext_ = false;
  }
  std::string text(item);
  text += ' ';
  console_.Write(text);
}

void Progress::ShowNotice(std::string_view notice) {
  if (quiet_) return;
  if (console_.Column() > 1) console_.EndLine();
  std::string text(kPhaseMark);
  text += notice;
  console_.WriteLine(text);
  indentNext_ = true;
}

void Progress::ShowPacedItem(std::string_view item) {
  // ShowItem's own quiet check would not stop the wait below.
  if (quiet_) return;
  ShowItem(item);
  WaitForNextClockSecond(clock_);
}

}  // namespace ofstats
