// The console progress of the run: each phase shows a message that introduces
// a list, then the list's items, each with one trailing blank, wrapped under
// the first item. Paced items wait for the clock's next second. Under QUIET
// the progress shows nothing and never waits, so the phases need not ask.
#pragma once

#include <cstddef>
#include <string_view>

#include "common/clock.h"
#include "common/console.h"

namespace ofstats {

class Progress {
 public:
  // Progress shown on `console` and paced by `clock`; with `quiet` set,
  // nothing is shown and nothing waits.
  Progress(Console& console, Clock& clock, bool quiet)
      : console_(console), clock_(clock), quiet_(quiet) {}

  // Writes the phase mark "══> " and `message` (which ends in two blanks) on
  // the current line; the phase's items follow it.
  void Start(std::string_view message);
  // Ends the console's open line (the previous phase's), writes an empty
  // line, then starts the phase as Start does.
  void StartAfterOpenLine(std::string_view message);
  // Shows `item` and one blank, on a new line indented under the first item
  // when the column is past 75.
  void ShowItem(std::string_view item);
  // Shows `item` as ShowItem does, then waits until the clock's hh:mm:ss
  // text changes: one item per clock second.
  void ShowPacedItem(std::string_view item);
  // Shows the phase mark and `notice` on a line of its own (the open line
  // ended first); the phase's next item goes on a new line indented under
  // the first item, as a wrapped one does.
  void ShowNotice(std::string_view notice);

 private:
  Console& console_;
  Clock& clock_;
  bool quiet_;
  size_t messageLength_ = 0;  // of the current phase's message, phase mark included
  bool indentNext_ = false;   // whether the next item starts its line, after a notice
};

}  // namespace ofstats
