#include "platform/posix/guarded_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>

namespace ofstats {

namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM};
constexpr size_t kSignalCount = sizeof kSignals / sizeof kSignals[0];

// The registered files and the handlers to put back; written only while
// the signals are blocked, read by the handler.
struct Registration {
  char Path[4096];
  int Fd = -1;
  volatile sig_atomic_t Registered = 0;
};
Registration gFiles[kMostGuardedFiles];
size_t gRegisteredCount = 0;
struct sigaction gPrevious[kSignalCount];
bool gInstalled[kSignalCount];

// The registration of the descriptor `fd`, or of a free place for fd -1;
// null when there is none.
Registration* RegistrationOf(int fd) {
  for (Registration& file : gFiles) {
    if ((fd < 0 && !file.Registered) || (fd >= 0 && file.Registered && file.Fd == fd)) {
      return &file;
    }
  }
  return nullptr;
}

void RemoveAndReraise(int signal) {
  for (Registration& file : gFiles) {
    if (file.Registered) {
      ::unlink(file.Path);
      file.Registered = 0;
    }
  }
  struct sigaction defaults {};
  defaults.sa_handler = SIG_DFL;
  sigemptyset(&defaults.sa_mask);
  ::sigaction(signal, &defaults, nullptr);
  // Delivered with the default action once the handler returns and the
  // signal is no longer blocked.
  ::raise(signal);
}

using BlockedSignals = HeldEndingSignals;

// Called with the signals blocked.
void Register(Registration& file, const char* path, int fd) {
  std::strcpy(file.Path, path);
  file.Fd = fd;
  file.Registered = 1;
  if (gRegisteredCount++ > 0) return;
  struct sigaction action {};
  action.sa_handler = RemoveAndReraise;
  sigemptyset(&action.sa_mask);
  for (int s : kSignals) sigaddset(&action.sa_mask, s);
  for (size_t i = 0; i < kSignalCount; ++i) {
    // A signal the caller chose to ignore (a run under nohup) stays ignored:
    // its action is put back at once. The signals are blocked meanwhile, and
    // one that came in between is dropped by the ignoring put back.
    ::sigaction(kSignals[i], &action, &gPrevious[i]);
    gInstalled[i] = gPrevious[i].sa_handler != SIG_IGN;
    if (!gInstalled[i]) ::sigaction(kSignals[i], &gPrevious[i], nullptr);
  }
}

// Called with the signals blocked.
void Forget(Registration* file) {
  if (file == nullptr || !file->Registered) return;
  file->Registered = 0;
  if (--gRegisteredCount > 0) return;
  for (size_t i = 0; i < kSignalCount; ++i) {
    if (gInstalled[i]) ::sigaction(kSignals[i], &gPrevious[i], nullptr);
  }
}

// One attempt: open, lock without waiting, and check that the path still
// names the locked file. On Taken, `*fd` is open and locked; otherwise it is
// closed.
GuardedFileResult TryOnce(const char* path, int* fd) {
  // Opening without blocking keeps a named pipe of that name from stalling
  // the run; it is then refused as not a regular file.
  *fd = ::open(path, O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0666);
  if (*fd < 0) return GuardedFileResult::Failed;
  int locked;
  while ((locked = ::flock(*fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
  }
  GuardedFileResult result = GuardedFileResult::Taken;
  struct stat opened {};
  struct stat named {};
  if (locked != 0) {
    result = errno == EWOULDBLOCK ? GuardedFileResult::HeldElsewhere : GuardedFileResult::Failed;
  } else if (::fstat(*fd, &opened) != 0) {
    result = GuardedFileResult::Failed;
  } else if (::lstat(path, &named) != 0) {
    // Removed by the run that held it, or renamed over its report.
    result = errno == ENOENT ? GuardedFileResult::Replaced : GuardedFileResult::Failed;
  } else if (named.st_dev != opened.st_dev || named.st_ino != opened.st_ino) {
    result = GuardedFileResult::Replaced;
  } else if (!S_ISREG(opened.st_mode) || opened.st_nlink != 1) {
    result = GuardedFileResult::NotAFileOfItsOwn;
  } else {
    // Writes wait again from here on.
    int flags = ::fcntl(*fd, F_GETFL);
    if (flags < 0 || ::fcntl(*fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
      result = GuardedFileResult::Failed;
    }
  }
  if (result != GuardedFileResult::Taken) {
    int error = errno;
    ::close(*fd);
    *fd = -1;
    errno = error;
  }
  return result;
}

}  // namespace

HeldEndingSignals::HeldEndingSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (int s : kSignals) sigaddset(&set, s);
  ::sigprocmask(SIG_BLOCK, &set, &old_);
}

HeldEndingSignals::~HeldEndingSignals() { ::sigprocmask(SIG_SETMASK, &old_, nullptr); }

GuardedFileResult TakeGuardedFile(const char* path, int* fd) {
  *fd = -1;
  BlockedSignals blocked;
  Registration* file = RegistrationOf(-1);
  if (file == nullptr) {
    errno = EBUSY;
    return GuardedFileResult::Failed;
  }
  if (std::strlen(path) >= sizeof file->Path) {
    errno = ENAMETOOLONG;
    return GuardedFileResult::Failed;
  }
  GuardedFileResult result = TryOnce(path, fd);
  if (result == GuardedFileResult::Taken) Register(*file, path, *fd);
  return result;
}

int RenameGuardedFile(int fd, const char* to, int (*rename)(const char* from, const char* to)) {
  BlockedSignals blocked;
  Registration* file = RegistrationOf(fd);
  if (file == nullptr) {
    errno = EBADF;
    return -1;
  }
  int result = rename(file->Path, to);
  int error = errno;
  if (result == 0) Forget(file);
  errno = error;
  return result;
}

void RemoveGuardedFile(int fd) {
  BlockedSignals blocked;
  Registration* file = RegistrationOf(fd);
  if (file != nullptr) ::unlink(file->Path);
  ::close(fd);
  Forget(file);
}

}  // namespace ofstats
