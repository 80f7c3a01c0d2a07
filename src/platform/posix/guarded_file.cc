#include "platform/posix/guarded_file.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace ofstats {

namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr size_t kSignalCount = sizeof kSignals / sizeof kSignals[0];

// The path and the handlers to put back; written only while the signals are
// blocked, read by the handler.
char gPath[4096];
volatile sig_atomic_t gRegistered = 0;
struct sigaction gPrevious[kSignalCount];
bool gInstalled[kSignalCount];

void RemoveAndReraise(int signal) {
  if (gRegistered) {
    ::unlink(gPath);
    gRegistered = 0;
  }
  struct sigaction defaults {};
  defaults.sa_handler = SIG_DFL;
  sigemptyset(&defaults.sa_mask);
  ::sigaction(signal, &defaults, nullptr);
  ::raise(signal);
}

class BlockedSignals {
 public:
  BlockedSignals() {
    sigset_t set;
    sigemptyset(&set);
    for (int s : kSignals) sigaddset(&set, s);
    ::sigprocmask(SIG_BLOCK, &set, &old_);
  }
  ~BlockedSignals() { ::sigprocmask(SIG_SETMASK, &old_, nullptr); }

 private:
  sigset_t old_;
};

}  // namespace

int CreateGuardedFile(const char* path) {
  BlockedSignals blocked;
  if (gRegistered) {
    errno = EBUSY;
    return -1;
  }
  if (std::strlen(path) >= sizeof gPath) {
    errno = ENAMETOOLONG;
    return -1;
  }
  int fd = ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return -1;
  std::strcpy(gPath, path);
  gRegistered = 1;
  struct sigaction action {};
  action.sa_handler = RemoveAndReraise;
  sigemptyset(&action.sa_mask);
  for (int s : kSignals) sigaddset(&action.sa_mask, s);
  for (size_t i = 0; i < kSignalCount; ++i) {
    // A signal the caller chose to ignore (a run under nohup) stays ignored.
    ::sigaction(kSignals[i], nullptr, &gPrevious[i]);
    gInstalled[i] = gPrevious[i].sa_handler != SIG_IGN;
    if (gInstalled[i]) ::sigaction(kSignals[i], &action, nullptr);
  }
  return fd;
}

void ReleaseGuardedFile() {
  BlockedSignals blocked;
  if (!gRegistered) return;
  gRegistered = 0;
  for (size_t i = 0; i < kSignalCount; ++i) {
    if (gInstalled[i]) ::sigaction(kSignals[i], &gPrevious[i], nullptr);
  }
}

}  // namespace ofstats
