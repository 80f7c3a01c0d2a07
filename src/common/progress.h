// The console progress of a phase: a message that introduces a list, then the
// items, each with one trailing blank, wrapped under the first item.
#pragma once

#include <string>
#include <string_view>

#include "common/console.h"
#include "common/cp437.h"
#include "common/run_options.h"
#include "platform/clock.h"

namespace ofstats {

class Progress {
 public:
  // `message` introduces the list and ends in two blanks; the phase mark
  // "══> " is put before it. With Quiet set, nothing is shown and nothing
  // waits.
  Progress(Console& console, Clock& clock, const RunOptions& options, std::string_view message)
      : console_(console),
        clock_(clock),
        quiet_(options.Quiet),
        message_(std::string(kPhaseMark) + std::string(message)) {}

  // Writes the message on the current line.
  void Start();
  // Ends the console's open line (the previous phase's), writes an empty
  // line, then the message.
  void StartAfterOpenLine();
  // Shows `item` and one blank, on a new line indented under the first item
  // when the column is past 75.
  void ShowItem(std::string_view item);
  // Shows `item` as ShowItem does, then waits until the clock's hh:mm:ss
  // text changes: one item per clock second.
  void ShowPacedItem(std::string_view item);

 private:
  Console& console_;
  Clock& clock_;
  bool quiet_;
  std::string message_;
};

}  // namespace ofstats
