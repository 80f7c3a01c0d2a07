// Removal of the report's temporary file when the program is interrupted.
//
// An interrupt (SIGINT), a termination request (SIGTERM) or a hang-up
// (SIGHUP) that arrives while a temporary file is registered removes that
// file, then ends the program the way the signal ends it by default. The
// registration is process-wide, because a signal handler can reach nothing
// else; only the report writer uses it, and for one file at a time.
#pragma once

namespace ofstats {

// Creates the file `path` exclusively for writing (mode 0666 less the umask)
// and registers it as the file to remove on a signal, with the signals held
// back in between so that none can leave it behind. Returns the descriptor,
// or -1 with errno set when the file cannot be created (EEXIST when it
// exists, ENAMETOOLONG when the path is too long, EBUSY when a file is
// already registered).
int CreateGuardedFile(const char* path);

// Forgets the registered file (it was renamed or removed) and restores the
// handlers that were there before.
void ReleaseGuardedFile();

}  // namespace ofstats
