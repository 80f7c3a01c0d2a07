// The report's temporary file, which is also the run's lock.
//
// The file is held with flock for as long as the run writes it, so the lock
// goes with the process that holds it, however that process ends: a file of
// that name that no running process holds is stale and is taken over. An
// interrupt or termination request (SIGINT, SIGTERM, SIGHUP, SIGQUIT,
// SIGUSR1, SIGUSR2, SIGALRM) that arrives while the file is registered
// removes it, then ends the program the way the signal ends it by default;
// a signal the caller chose to ignore stays ignored. The registration is
// process-wide, because a signal handler can reach nothing else; only the
// report writer uses it, for the report and the files replaced with it (at
// most kMostGuardedFiles at a time).
#pragma once

#include <signal.h>

#include <cstddef>

namespace ofstats {

// While it lives, the interrupt and termination requests that a guarded
// file is removed on are held back; one that came meanwhile is delivered
// when it ends, and ends the program as it would have.
class HeldEndingSignals {
 public:
  HeldEndingSignals();
  ~HeldEndingSignals();
  HeldEndingSignals(const HeldEndingSignals&) = delete;
  HeldEndingSignals& operator=(const HeldEndingSignals&) = delete;

 private:
  sigset_t old_;
};

// How many files may be registered at once: the report, the web page, the
// data, the history, the feed, the news bulletin and the colour bulletin.
inline constexpr size_t kMostGuardedFiles = 7;

// How an attempt to take the lock file ended.
enum class GuardedFileResult {
  Taken,             // the file is held and registered
  HeldElsewhere,     // another running process holds it
  Replaced,          // once locked, the path named another file
  NotAFileOfItsOwn,  // it is not a regular file with one link
  Failed,            // it cannot be opened or locked; errno says why
};

// Opens `path` for writing, creating it when it is missing (mode 0666 less
// the umask), without following a symbolic link and without waiting for a
// lock another process holds. Once the lock is taken, checks that the path
// still names the locked file (a run that ended meanwhile may have renamed
// or removed it: Replaced, and the caller may try again) and registers it
// for removal on a signal, with the signals held back throughout so that
// none can leave a file behind. On Taken, `*fd` is the descriptor, in
// blocking mode; otherwise it is closed. Failed sets errno (ENAMETOOLONG when the path is too long,
// EBUSY when kMostGuardedFiles are registered already).
GuardedFileResult TakeGuardedFile(const char* path, int* fd);

// Renames the registered file of `fd` to `to` through `rename`, with the signals
// held back, so that no signal can remove the path once it may name
// another run's file. On success the file is forgotten (still open and
// locked: the caller closes `fd`). Returns what `rename` returns, errno set
// by it.
int RenameGuardedFile(int fd, const char* to, int (*rename)(const char* from, const char* to));

// Removes the registered file of `fd` while it is still locked, then closes `fd`
// and forgets the file: a run that opened it meanwhile finds, once it has
// the lock, that the path names another file, and tries again.
void RemoveGuardedFile(int fd);

}  // namespace ofstats
