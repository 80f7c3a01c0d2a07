// The system's files in memory, with failures made on purpose: the layer
// under the report's replacement, so that its policy is tested without a
// disk, the same on every system.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "files/system_files.h"

namespace ofstats::testing {

// The calls of the layer, as a failure is set for them and the log names
// them.
enum class FileCall {
  List,
  OpenForReading,
  ResolveLinks,
  Stat,
  CheckWritable,
  CheckFolderWritable,
  FullPath,
  EntryKindAt,
  CreateAndLock,
  Empty,
  Write,
  Sync,
  TakeOwnership,
  PutInPlace,
  Remove,
  HoldEndings,
  ReleaseEndings,
  KeepBeside,
  Rename,
  RemoveFile,
  IdentityOf,
  EntryIdentityOf,
};

class FakeSystemFiles : public SystemFiles {
 public:
  struct Entry {
    FileKind Kind = FileKind::Regular;
    std::string Bytes;
    FileOwnership Ownership;
    int64_t ModifiedNanoseconds = 0;
    // Which file it is: a second name that KeepBeside makes is the same
    // file (0: a file of its own, not yet told apart).
    uint64_t File = 0;
  };
  // Another program that opens a file without sharing it, as the run goes
  // on: just before the `At`-th call of `Call` (1 = the first) is carried
  // out, the file then at `Path` is held open, under every name it has.
  struct Holder {
    FileCall Call = FileCall::Rename;
    int At = 1;
    std::string Path;
  };
  // What stands at each path. Links are not kept here: Links maps a path to
  // the one it finally names.
  std::map<std::string, Entry> Entries;
  std::map<std::string, std::string> Links;
  // Paths that are other names (hard links) of the entry at the path each
  // maps to, as IdentityOf tells them.
  std::map<std::string, std::string> HardLinks;
  // What EntryKindAt tells of a path set here; of any other, what Entries
  // and Links hold.
  std::map<std::string, EntryKind> EntryKinds;
  // The folder that relative paths start from, as FullPath tells it.
  std::string WorkingFolder = "/srv/orbis";
  // Paths that exist but whose every opening fails so.
  std::map<std::string, Failure> Unopenable;
  // The ownership a newly created file gets.
  FileOwnership NewFileOwnership{1000, 1000, 0644};
  // Whether opening a name finds it in any letter case, as on Windows.
  bool AnyCase = false;
  // What CreateAndLock gives before it takes the lock: one outcome per call.
  std::vector<LockOutcome> LockOutcomesFirst;
  // Whether KeepBeside moves the file aside, as where the system makes no
  // second name; otherwise it makes one.
  bool KeepsByMoving = false;
  // Whether a file that another program holds keeps every name it has, as
  // on Windows: while it is held, CheckWritable and PutInPlace over it, a
  // move aside by KeepBeside, and Rename and Remove of any of its names fail
  // as SharingViolation (a second name of it is still made). Otherwise a
  // held file is no hindrance, as on POSIX.
  bool HeldKeepsNames = false;
  std::optional<Holder> HoldOpenAt;
  // Each write takes at most this many bytes (0: all).
  size_t WriteLimit = 0;
  // Every call in order, as "Write" or "Stat games/OF-STATS".
  std::vector<std::string> Log;

  // Makes the `call`-th call (1 = the first) of `which` fail with `failure`.
  void FailAt(FileCall which, int call, Failure failure);
  // How often `which` was called.
  int Calls(FileCall which) const;

  bool FindsNamesInAnyCase() const override { return AnyCase; }
  bool HeldFileKeepsItsNames() const override { return HeldKeepsNames; }
  std::string PathIn(const std::string& folder, const std::string& name) const override;
  // The entries whose path is the folder's, "/" and a name, in byte order.
  Result<std::vector<DirectoryEntry>> List(const std::string& folder) override;
  // A file that reads the entry's bytes, stamped with its size and time as
  // they stand when asked; with AnyCase, of the entry that matches the path
  // in any case.
  Result<OpenedFile> OpenForReading(const std::string& path, const std::string& name) override;
  Result<std::string> ResolveLinks(const std::string& path) override;
  Result<FileStatus> Stat(const std::string& path) override;
  Result<Done> CheckWritable(const std::string& path) override;
  Result<Done> CheckFolderWritable(const std::string& folder) override;
  std::string FolderOf(const std::string& path) const override;
  // The folder after WorkingFolder, unless it starts at the root already.
  Result<std::string> FullPath(const std::string& folder) override;
  Result<EntryKind> EntryKindAt(const std::string& path) override;
  Result<LockAttempt> CreateAndLock(const std::string& path) override;
  // Logged as "HoldEndings", and "ReleaseEndings" when it ends.
  std::unique_ptr<HeldEndings> HoldEndings() override;
  Result<KeptAs> KeepBeside(const std::string& path, const std::string& beside) override;
  Result<Done> Rename(const std::string& from, const std::string& to) override;
  // Logged as "RemoveFile PATH".
  Result<Done> Remove(const std::string& path) override;
  // One identity for each entry and folder, whatever spelling of its path
  // names it: a relative path starts at WorkingFolder, "." and ".." are
  // followed as written, a link of Links (of a file or of a folder on the
  // way) and then of HardLinks leads to its entry, and with AnyCase names
  // match in any case. A folder exists when an entry stands in it (or it is
  // on the way to WorkingFolder).
  Result<FileIdentity> IdentityOf(const std::string& path) override;
  // A path of Links is a symbolic link; any other has the identity that
  // IdentityOf tells.
  Result<EntryIdentity> EntryIdentityOf(const std::string& path) override;

  // Used by the fake's locked file: the failure set for this call of
  // `which`, if any, after counting and logging it.
  const Failure* Called(FileCall which, const std::string& path = {});
  // Whether the entry at `path` is a file that HoldOpenAt holds and that
  // keeps its names while held.
  bool HeldHere(const std::string& path) const;

 private:
  // IdentityOf's answer, not counted as a call.
  Result<FileIdentity> IdentityFound(const std::string& path);
  // The path from the root that `path` spells, "." and ".." followed.
  std::string FromRoot(const std::string& path) const;

  std::map<FileCall, int> calls_;
  std::map<std::string, uint64_t> identities_;  // given out in order, by path from the root
  std::map<std::pair<FileCall, int>, Failure> failures_;
  uint64_t lastFile_ = 0;  // the last Entry::File given out
  uint64_t heldFile_ = 0;  // the file HoldOpenAt holds, once it does
};

// The name of a call, as the log shows it.
const char* NameOf(FileCall which);

}  // namespace ofstats::testing
