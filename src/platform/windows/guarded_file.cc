#include "platform/windows/guarded_file.h"

#include <iterator>

namespace ofstats {

namespace {

// The guarded files. The control handler runs on a thread of its own, so
// the lock keeps it from acting while a file is opened, renamed or removed.
SRWLOCK gLock = SRWLOCK_INIT;
// Held while the outputs are put in place together; a control event takes
// it before gLock, so that it waits for the whole step.
SRWLOCK gEndingLock = SRWLOCK_INIT;
// A free place holds INVALID_HANDLE_VALUE: one for each of the files.
HANDLE gHandles[] = {INVALID_HANDLE_VALUE, INVALID_HANDLE_VALUE, INVALID_HANDLE_VALUE,
                     INVALID_HANDLE_VALUE, INVALID_HANDLE_VALUE, INVALID_HANDLE_VALUE,
                     INVALID_HANDLE_VALUE};
static_assert(std::size(gHandles) == kMostGuardedFiles);
// Never freed: the handler may need them at exit.
std::wstring* gPaths[kMostGuardedFiles] = {};

// The place of `handle` among the guarded files; kMostGuardedFiles when it
// is none of them.
size_t PlaceOf(HANDLE handle) {
  size_t place = 0;
  while (place < kMostGuardedFiles && gHandles[place] != handle) ++place;
  return place;
}

class Held {
 public:
  Held() { ::AcquireSRWLockExclusive(&gLock); }
  ~Held() { ::ReleaseSRWLockExclusive(&gLock); }
  Held(const Held&) = delete;
  Held& operator=(const Held&) = delete;
};

// Marks the open file for deletion (it goes when its handle is closed), or
// deletes it by name where the file system cannot mark it.
void DeleteOpenFile(HANDLE handle, const std::wstring& path) {
  FILE_DISPOSITION_INFO disposition{};
  disposition.DeleteFile = TRUE;
  if (!::SetFileInformationByHandle(handle, FileDispositionInfo, &disposition,
                                    sizeof disposition)) {
    ::DeleteFileW(path.c_str());
  }
}

void RemoveWhileHeld(size_t place) {
  if (place >= kMostGuardedFiles || gHandles[place] == INVALID_HANDLE_VALUE) return;
  DeleteOpenFile(gHandles[place], *gPaths[place]);
  ::CloseHandle(gHandles[place]);
  gHandles[place] = INVALID_HANDLE_VALUE;
}

void RemoveAllWhileHeld() {
  for (size_t place = 0; place < kMostGuardedFiles; ++place) RemoveWhileHeld(place);
}

// Every control event ends the program as Windows ends it by default, with
// the status STATUS_CONTROL_C_EXIT.
constexpr DWORD kExitStatus = STATUS_CONTROL_C_EXIT;

BOOL WINAPI ControlHandler(DWORD) {
  // The locks stay taken: the process ends here, and no other thread may
  // put the file in place after it is gone.
  ::AcquireSRWLockExclusive(&gEndingLock);
  ::AcquireSRWLockExclusive(&gLock);
  RemoveAllWhileHeld();
  ::ExitProcess(kExitStatus);
}

}  // namespace

HANDLE CreateGuardedFile(const std::wstring& path) {
  Held held;
  const size_t place = PlaceOf(INVALID_HANDLE_VALUE);
  if (place >= kMostGuardedFiles) {
    ::SetLastError(ERROR_BUSY);
    return INVALID_HANDLE_VALUE;
  }
  // Shared for deletion only, so that the file can be renamed and removed
  // while it is held; any other opening of it fails while this run lives.
  const HANDLE handle = ::CreateFileW(path.c_str(), GENERIC_WRITE | DELETE, FILE_SHARE_DELETE,
                                      nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return handle;
  if (gPaths[place] == nullptr) gPaths[place] = new std::wstring;
  *gPaths[place] = path;
  gHandles[place] = handle;
  ::SetLastError(ERROR_SUCCESS);
  return handle;
}

bool PutGuardedFileInPlace(HANDLE handle, const std::function<bool()>& putInPlace) {
  Held held;
  const size_t place = PlaceOf(handle);
  if (handle == INVALID_HANDLE_VALUE || place >= kMostGuardedFiles || !putInPlace()) return false;
  ::CloseHandle(gHandles[place]);
  gHandles[place] = INVALID_HANDLE_VALUE;
  return true;
}

void RemoveGuardedFile(HANDLE handle) {
  Held held;
  if (handle != INVALID_HANDLE_VALUE) RemoveWhileHeld(PlaceOf(handle));
}

HeldControlEvents::HeldControlEvents() { ::AcquireSRWLockExclusive(&gEndingLock); }

HeldControlEvents::~HeldControlEvents() { ::ReleaseSRWLockExclusive(&gEndingLock); }

DWORD HandleControlEvent(DWORD) {
  HeldControlEvents ending;
  Held held;
  RemoveAllWhileHeld();
  return kExitStatus;
}

void InstallControlHandler() { ::SetConsoleCtrlHandler(ControlHandler, TRUE); }

}  // namespace ofstats
