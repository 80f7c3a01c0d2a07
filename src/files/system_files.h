// The files of the system, as little as the game directory needs of them:
// each call does what the system must and says how it went, in the system's
// own words and an error kind, without composing a message. What the calls
// mean for the run (which entry a name opens, the checks before the report
// is replaced, the order, the words shown) is decided above this layer
// (files/system_directory.h, files/report_replacement.h,
// files/output_set.h); each system
// implements it in src/platform, and tests hand in a fake.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "files/directory.h"

namespace ofstats {

// What a failed call ran into, as far as the caller may act on it.
enum class FailureKind {
  Other,
  // No such file, or a folder on its way is missing.
  Missing,
  // The user may not (POSIX EACCES, EPERM).
  Permission,
  // Refused, and the system does not tell whether for permission or because
  // another program holds the file open (Windows' "access denied").
  PermissionOrHeldOpen,
  // Another program holds the file without sharing it.
  SharingViolation,
  TooManyOpenFiles,
  InputOutput,
  // A lock that another running process holds.
  HeldElsewhere,
  // A folder's listing that the system began but could not finish (a read
  // of it failed part-way): the entries it gave are not all there are.
  ListingBrokenOff,
};

struct Failure {
  FailureKind Kind = FailureKind::Other;
  std::string Why;  // the system's words: "Permission denied"
};

// The value of a call that gives none.
struct Done {};

// A call's value, or its failure.
template <typename T>
class Result {
 public:
  Result(T value) : value_(std::move(value)) {}  // NOLINT: a value converts
  Result(Failure failure) : failure_(std::move(failure)) {}
  bool Ok() const { return value_.has_value(); }
  T& Value() { return *value_; }
  const Failure& Error() const { return failure_; }

 private:
  std::optional<T> value_;
  Failure failure_;
};

enum class FileKind { Missing, Regular, Directory, Other };

// What an entry is itself, a symbolic link not followed: so that a message
// can name an entry that is no file for what it is.
enum class EntryKind { Missing, Regular, Directory, SymbolicLink, NamedPipe, Device, Other };

// What a replacement takes over from the file it replaces: POSIX's owner,
// group and permission bits, Windows' attributes that a user may set.
struct FileOwnership {
  int64_t Owner = -1;
  int64_t Group = -1;
  uint32_t Bits = 0;
};

struct FileStatus {
  FileKind Kind = FileKind::Missing;
  uint64_t Size = 0;
  int64_t ModifiedNanoseconds = 0;  // since 1970-01-01 UTC
  FileOwnership Ownership;
};

// The report's temporary file, created and locked by CreateAndLock. While it
// lives it is registered for removal when a signal or console event ends the
// program. Destroying it before PutInPlace removes it (while it is still
// locked) and closes it.
class LockedFile {
 public:
  virtual ~LockedFile() = default;
  // Empties the file of what a run that was killed left in it.
  virtual Result<Done> Empty() = 0;
  // Writes the start of `bytes` and returns how many were written, at least
  // one; a write that takes no byte fails as a full disk does.
  virtual Result<size_t> Write(std::string_view bytes) = 0;
  // Makes the written bytes durable on the disk.
  virtual Result<Done> Sync() = 0;
  // Gives the file `old` (what Stat gave of the file it replaces) as far as
  // the system lets the user, or those of a newly created file when `old` is
  // null. Silent: what is not permitted is left as it is.
  virtual void TakeOwnership(const FileOwnership* old) = 0;
  // Renames the file to `target` while it is still locked, then closes it and
  // forgets it. On failure it stays as it was.
  virtual Result<Done> PutInPlace(const std::string& target) = 0;
};

// While it lives, the signals that end the program (on Windows the console
// control events) are held back; one that came meanwhile ends the program
// as soon as it is destroyed, as it would have.
class HeldEndings {
 public:
  virtual ~HeldEndings() = default;
};

// How KeepBeside kept a file.
enum class KeptAs {
  SecondName,  // a second name of the same file; the first still names it
  MovedAside,  // renamed: its first name names nothing now
};

// How an attempt to take the lock file ended, when the system allowed it.
enum class LockOutcome {
  Taken,             // `File` is open, locked and registered
  Replaced,          // locked, but the path names another file by now
  NotAFileOfItsOwn,  // locked, but it is no regular file of one link
};
// Replaced and NotAFileOfItsOwn leave the file as it was, closed.

struct LockAttempt {
  LockOutcome Outcome = LockOutcome::Taken;
  std::unique_ptr<LockedFile> File;  // only when Taken
};

// One entry of a folder's listing.
struct DirectoryEntry {
  std::string Name;
  bool IsDirectory = false;  // where the listing tells; otherwise false
};

// A file opened for reading, and what it is.
struct OpenedFile {
  std::unique_ptr<InputFile> File;
  FileStatus Status;
};

// Which file an entry is, whatever path names it: POSIX's device and inode
// number, Windows' volume serial number and file index. Two paths of one
// identity name one file (through a link, a hard link or another spelling).
struct FileIdentity {
  uint64_t Volume = 0;
  uint64_t Index = 0;
  bool operator==(const FileIdentity&) const = default;
};

// What an entry is, looked at once: a symbolic link (on Windows any
// reparse point), or the file it is.
struct EntryIdentity {
  bool SymbolicLink = false;
  FileIdentity Identity;  // when it is no symbolic link
};

class SystemFiles {
 public:
  virtual ~SystemFiles() = default;
  // Whether opening a name finds the entry in any letter case (a Windows
  // folder), so that only the folder's listing tells the name on disk.
  virtual bool FindsNamesInAnyCase() const = 0;
  // Whether a file that another program holds open without sharing its
  // deletion can lose none of its names meanwhile, neither removed nor
  // renamed, under any name it has (Windows): a second name made of it
  // just before another program opens it then stays until that program
  // closes it.
  virtual bool HeldFileKeepsItsNames() const = 0;
  // The path of the entry `name` of the folder `folder`.
  virtual std::string PathIn(const std::string& folder, const std::string& name) const = 0;
  // The entries of the folder `folder`, in the order the system gives them.
  // A listing that fails after it began fails as ListingBrokenOff, with
  // the system's words: never as a listing that ends early.
  virtual Result<std::vector<DirectoryEntry>> List(const std::string& folder) = 0;
  // Opens `path` for reading, without waiting for a writer of a named pipe;
  // the file's Name() is `name`. A file that does not exist fails as
  // Missing; one that exists but cannot be opened says why.
  virtual Result<OpenedFile> OpenForReading(const std::string& path, const std::string& name) = 0;
  // The path of the file that `path` finally names, symbolic links followed.
  virtual Result<std::string> ResolveLinks(const std::string& path) = 0;
  // What stands at `path` (links followed); a missing file is no failure.
  virtual Result<FileStatus> Stat(const std::string& path) = 0;
  // Whether the user may write the existing file `path`, so that it may be
  // replaced; another program holding it shows as SharingViolation.
  virtual Result<Done> CheckWritable(const std::string& path) = 0;
  // Whether the folder `folder` takes a new entry, as far as the system can
  // tell before one is made.
  virtual Result<Done> CheckFolderWritable(const std::string& folder) = 0;
  // The folder that holds `path`.
  virtual std::string FolderOf(const std::string& path) const = 0;
  // The full path of the folder `folder` from the root, as a message names
  // it; fails when the system cannot tell it (a folder that is missing).
  virtual Result<std::string> FullPath(const std::string& folder) = 0;
  // What the entry `path` is itself, a symbolic link (on Windows any
  // reparse point) not followed.
  virtual Result<EntryKind> EntryKindAt(const std::string& path) = 0;
  // Opens `path` for writing, creating it when missing, without following a
  // symbolic link, and takes its exclusive lock without waiting. A lock that
  // another process holds fails as HeldElsewhere; a symbolic link of that
  // name fails or is NotAFileOfItsOwn, and is left as it is.
  virtual Result<LockAttempt> CreateAndLock(const std::string& path) = 0;
  // Holds back the program's end by a signal or a console event until the
  // returned object is destroyed.
  virtual std::unique_ptr<HeldEndings> HoldEndings() = 0;
  // Keeps the existing file `path` also under `beside`, which must not
  // exist: as a second name of the same file (a hard link), or where the
  // system makes none there, by renaming it to `beside`.
  virtual Result<KeptAs> KeepBeside(const std::string& path, const std::string& beside) = 0;
  // Renames `from` to `to`, replacing what `to` names.
  virtual Result<Done> Rename(const std::string& from, const std::string& to) = 0;
  // Removes the entry `path`; one that is missing is no failure.
  virtual Result<Done> Remove(const std::string& path) = 0;
  // The identity of the file or folder `path` (links followed). A path that
  // names nothing fails as Missing.
  virtual Result<FileIdentity> IdentityOf(const std::string& path) = 0;
  // Whether the entry `path` is a symbolic link (not followed), and when it
  // is not, its identity, as IdentityOf tells it: one look where
  // ResolveLinks and IdentityOf take two. A path that names nothing fails
  // as Missing.
  virtual Result<EntryIdentity> EntryIdentityOf(const std::string& path) = 0;
};

}  // namespace ofstats
