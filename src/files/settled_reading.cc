#include "files/settled_reading.h"

#include <algorithm>
#include <limits>
#include <string>
#include <utility>

#include "common/error_stop.h"

namespace ofstats {

namespace {

constexpr int64_t kNanosecondsPerSecond = 1000000000;
constexpr auto kSettleNanoseconds = static_cast<int64_t>(kSettleSeconds * kNanosecondsPerSecond);

// The file `name` changed while it was last watched, and the run may wait
// no longer.
[[noreturn]] void StillBeingWritten(const std::string& name) {
  throw ErrorStop(name + " is still being written by another program; the run waited " +
                  std::to_string(static_cast<int>(kWaitBudgetSeconds)) +
                  " seconds for its files to settle. Nothing was replaced.");
}

}  // namespace

SettlingDirectory::SettlingDirectory(GameFiles& files, Clock& clock, Progress& progress)
    : files_(files), clock_(clock), progress_(progress) {}

std::unique_ptr<InputFile> SettlingDirectory::OpenForReading(const std::string& upperName) {
  for (;;) {
    try {
      return files_.OpenForReading(upperName);
    } catch (const FileHeldOpen&) {
      if (!WaitFor(upperName, kHeldOpenRetrySeconds, true)) throw;
    }
  }
}

bool SettlingDirectory::ReadFile(const std::string& upperName, const FileReading& read) {
  std::optional<int64_t> seenChanging;
  for (;;) {
    std::unique_ptr<InputFile> file = OpenForReading(upperName);
    if (!file) return false;
    // What the file was when it had settled: a change after that, even one
    // before the reading begins, shows when it is compared afterwards.
    const FileStamp before = Settle(*file, seenChanging);
    bool finished = false;
    try {
      read(*file);
      finished = true;
    } catch (const ErrorStop&) {
      if (Unchanged(*file, before, true)) throw;
    }
    if (finished && Unchanged(*file, before, before.Size == 0)) return true;
    seenChanging = clock_.UtcNanoseconds();
  }
}

bool SettlingDirectory::Unchanged(InputFile& file, const FileStamp& before, bool lookAgain) {
  const bool spent = waited_ >= kWaitBudgetSeconds;
  if (file.Stamp() != before) {
    if (spent) StillBeingWritten(file.Name());
    return false;
  }
  // The system may show a file that is being emptied with its new size
  // before its new time: a reading that failed or found nothing is looked
  // at again a moment later.
  if (spent || !lookAgain) return true;
  WaitFor(file.Name(), kLookAgainSeconds, false);
  return file.Stamp() == before;
}

FileStamp SettlingDirectory::Settle(InputFile& file, std::optional<int64_t> seenChanging) {
  FileStamp stamp = file.Stamp();
  int64_t now = clock_.UtcNanoseconds();
  // A modification time in the future (a clock set back, a file from
  // another machine) tells nothing of a writer at work.
  int64_t changed = stamp.ModifiedNanoseconds <= now ? stamp.ModifiedNanoseconds
                                                     : std::numeric_limits<int64_t>::min();
  if (seenChanging) changed = std::max(changed, *seenChanging);
  // Whether the file changed while it was last watched: a reading that saw
  // it change counts, until a wait shows otherwise.
  bool changing = seenChanging.has_value();
  while (changed > now - kSettleNanoseconds) {
    const double left = static_cast<double>(changed + kSettleNanoseconds - now) /
                        static_cast<double>(kNanosecondsPerSecond);
    if (!WaitFor(file.Name(), left, true)) {
      if (changing) StillBeingWritten(file.Name());
      break;
    }
    const FileStamp next = file.Stamp();
    now = clock_.UtcNanoseconds();
    changing = next != stamp;
    if (!changing) continue;
    // Changed while waited for: since its modification time when that
    // tells, otherwise since now.
    const int64_t modified = next.ModifiedNanoseconds;
    changed = modified > changed && modified <= now ? modified : now;
    stamp = next;
  }
  return stamp;
}

bool SettlingDirectory::WaitFor(const std::string& name, double seconds, bool announce) {
  const double left = kWaitBudgetSeconds - waited_;
  if (left <= 0) return false;
  if (announce && announced_.insert(name).second) {
    progress_.ShowNotice("Waiting for " + name + " to settle (the game is writing it)");
  }
  const double start = clock_.SteadySeconds();
  clock_.Sleep(std::min(seconds, left));
  // A steady clock that does not move still uses up the budget.
  waited_ += std::max(clock_.SteadySeconds() - start, std::min(seconds, left));
  return true;
}

}  // namespace ofstats
