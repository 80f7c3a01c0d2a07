// Reading the files that the game may be writing while the run reads them.
//
// The game rewrites a game file in place (it empties it, then writes it)
// while a player takes a turn, and appends to the winners file when a game
// ends. A file read in the middle of that is torn: it ends early or holds
// half a list. So a file that was changed within the last kSettleSeconds is
// left to settle first, a file that changes while it is read is read again
// once it has settled, and a file that another program holds open without
// sharing is waited for. The run waits at most kWaitBudgetSeconds in all,
// by the steady clock. After that a file that still changed while it was
// last watched is being written: an error stop, for a torn file must never
// become the report. One that only looks recent and never changes (a clock
// set back) is taken as it then reads. A file that nothing is writing is
// read at once, and once.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "common/clock.h"
#include "common/progress.h"
#include "files/directory.h"

namespace ofstats {

// How long a file must stand unchanged before it is read.
inline constexpr double kSettleSeconds = 2;
// The most a run waits for its files, in all.
inline constexpr double kWaitBudgetSeconds = 10;
// How often a file that another program holds open is tried again.
inline constexpr double kHeldOpenRetrySeconds = 0.25;
// How long after a reading that failed, or found the file empty, the file
// is looked at again for a change.
inline constexpr double kLookAgainSeconds = 0.1;

// The files of `files`, read once they have settled. Waiting is shown on
// `progress` (once per file waited for; nothing under QUIET) and timed by
// `clock`: its system time against the files' modification times, its
// steady time for the budget, its sleeps for the waiting.
class SettlingDirectory : public GameFiles {
 public:
  SettlingDirectory(GameFiles& files, Clock& clock, Progress& progress);

  // As the directory's own, but a file held open by another program is
  // tried again while the budget lasts; then it is the error stop.
  std::unique_ptr<InputFile> OpenForReading(const std::string& upperName) override;
  // Reads the file once it has stood unchanged for kSettleSeconds (a
  // modification time in the future does not count), and again, once
  // settled, when it changed while `read` read it, whether `read` then
  // finished or threw ErrorStop. A reading that threw, or found the file
  // empty, looks for a change again kLookAgainSeconds later, unannounced.
  // When the budget is spent, the last reading stands, unless the file
  // changed while it was last watched (the last wait for it, or the
  // reading itself): then it is the error stop that says the file is still
  // being written.
  bool ReadFile(const std::string& upperName, const FileReading& read) override;
  // The seconds waited so far.
  double Waited() const { return waited_; }

 private:
  // Waits until `file` has stood unchanged for kSettleSeconds, counting
  // from its modification time or from `seenChanging` (system time), when
  // it was last seen changing, whichever is later. Returns its stamp as it
  // last saw it; throws the error stop when the budget ends while the file
  // still changes.
  FileStamp Settle(InputFile& file, std::optional<int64_t> seenChanging);
  // Whether `file` still stands as `before` after it was read, looked at
  // again a moment later when `lookAgain` and the budget lasts; once the
  // budget is spent, a file that changed is the error stop.
  bool Unchanged(InputFile& file, const FileStamp& before, bool lookAgain);
  // Sleeps up to `seconds`, within the budget, for the file `name`, saying
  // so first when `announce`; false when the budget is spent.
  bool WaitFor(const std::string& name, double seconds, bool announce);

  GameFiles& files_;
  Clock& clock_;
  Progress& progress_;
  double waited_ = 0;
  std::set<std::string> announced_;
};

}  // namespace ofstats
