// The report's temporary file, which is also the run's lock, and its removal
// when the console ends the program.
//
// The file is held open without sharing it for writing, so a second run
// cannot open it, and the system lets it go when the process ends, however
// it ends: a file that nobody holds was left by a run that was killed, and
// the next run takes it over. Opening the file is taking the lock, so no run
// ever holds a file that another has already renamed into place, and there
// is no identity to check afterwards. Ctrl+C, Ctrl+Break, closing the console window,
// logging off and shutting down reach the program as console control events;
// while a file is guarded, each removes it before the program ends. The
// registration is process-wide, because the control handler can reach
// nothing else; only the report writer uses it, for the report and the files
// replaced with it (at most kMostGuardedFiles at a time).
#pragma once

#include <windows.h>

#include <cstddef>
#include <functional>
#include <string>

namespace ofstats {

// How many files may be guarded at once: the report, the web page, the data,
// the history, the feed, the news bulletin and the colour bulletin.
inline constexpr size_t kMostGuardedFiles = 7;

// Opens `path` for writing, empty, creating it when it does not exist, and
// guards it. Returns the handle, or INVALID_HANDLE_VALUE with the error for
// GetLastError (ERROR_SHARING_VIOLATION when another run holds it, ERROR_BUSY
// when kMostGuardedFiles are guarded already).
HANDLE CreateGuardedFile(const std::wstring& path);

// Calls `putInPlace` (the rename of the guarded file `handle`) with control
// events held back, so that none can remove the file while it is being
// renamed. When it returns true, the file is closed and no longer guarded.
bool PutGuardedFileInPlace(HANDLE handle, const std::function<bool()>& putInPlace);

// Removes the guarded file `handle`, closes it and forgets it; nothing when
// it is not guarded.
void RemoveGuardedFile(HANDLE handle);

// While it lives, a console control event waits: once it ends, the event
// removes what is still guarded and ends the program, as it would have.
class HeldControlEvents {
 public:
  HeldControlEvents();
  ~HeldControlEvents();
  HeldControlEvents(const HeldControlEvents&) = delete;
  HeldControlEvents& operator=(const HeldControlEvents&) = delete;
};

// What a console control event does: removes the guarded file (if there is
// one) and returns the exit status the program ends with. The handler that
// PrepareProcess installs ends the process with it at once.
DWORD HandleControlEvent(DWORD event);

// Installs the console control handler.
void InstallControlHandler();

}  // namespace ofstats
