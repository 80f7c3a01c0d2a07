#include "platform/windows/guarded_file.h"

namespace ofstats {

namespace {

// The guarded file. The control handler runs on a thread of its own, so the
// lock keeps it from acting while the file is opened, renamed or removed.
SRWLOCK gLock = SRWLOCK_INIT;
HANDLE gHandle = INVALID_HANDLE_VALUE;
std::wstring* gPath = nullptr;  // never freed: the handler may need it at exit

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

void RemoveWhileHeld() {
  if (gHandle == INVALID_HANDLE_VALUE) return;
  DeleteOpenFile(gHandle, *gPath);
  ::CloseHandle(gHandle);
  gHandle = INVALID_HANDLE_VALUE;
}

// Every control event ends the program as Windows ends it by default, with
// the status STATUS_CONTROL_C_EXIT.
constexpr DWORD kExitStatus = STATUS_CONTROL_C_EXIT;

BOOL WINAPI ControlHandler(DWORD) {
  // The lock stays taken: the process ends here, and no other thread may
  // put the file in place after it is gone.
  ::AcquireSRWLockExclusive(&gLock);
  RemoveWhileHeld();
  ::ExitProcess(kExitStatus);
}

}  // namespace

HANDLE CreateGuardedFile(const std::wstring& path) {
  Held held;
  if (gHandle != INVALID_HANDLE_VALUE) {
    ::SetLastError(ERROR_BUSY);
    return INVALID_HANDLE_VALUE;
  }
  // Shared for deletion only, so that the file can be renamed and removed
  // while it is held; any other opening of it fails while this run lives.
  const HANDLE handle = ::CreateFileW(path.c_str(), GENERIC_WRITE | DELETE, FILE_SHARE_DELETE,
                                      nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return handle;
  if (gPath == nullptr) gPath = new std::wstring;
  *gPath = path;
  gHandle = handle;
  ::SetLastError(ERROR_SUCCESS);
  return handle;
}

bool PutGuardedFileInPlace(const std::function<bool()>& putInPlace) {
  Held held;
  if (gHandle == INVALID_HANDLE_VALUE || !putInPlace()) return false;
  ::CloseHandle(gHandle);
  gHandle = INVALID_HANDLE_VALUE;
  return true;
}

void RemoveGuardedFile() {
  Held held;
  RemoveWhileHeld();
}

DWORD HandleControlEvent(DWORD) {
  Held held;
  RemoveWhileHeld();
  return kExitStatus;
}

void InstallControlHandler() { ::SetConsoleCtrlHandler(ControlHandler, TRUE); }

}  // namespace ofstats
