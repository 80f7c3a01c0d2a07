#include "files/report_replacement.h"

#include <string_view>
#include <utility>

#include "common/error_stop.h"

namespace ofstats {

namespace {

// How often the lock is taken again when the path turns out to name another
// file once it is locked. Each time another run has put its file in place or
// given it up in between; that happening over and over means something
// other than a run is at work.
constexpr int kLockAttempts = 8;

// The report's bytes are handed to the system in pieces of this size.
constexpr size_t kFlushSize = 64 * 1024;

[[noreturn]] void CannotBeReplaced(const OutputKind& kind, const std::string& name,
                                   const Failure& failure) {
  throw ErrorStop(NamedOutput(kind, name, true) + " cannot be replaced (" + failure.Why + ").");
}

// The report being written into its locked temporary file.
class ReplacingReport : public FileReplacement {
 public:
  ReplacingReport(SystemFiles& files, const OutputKind& kind, std::string name, std::string target,
                  std::unique_ptr<LockedFile> file)
      : files_(files),
        kind_(kind),
        name_(std::move(name)),
        target_(std::move(target)),
        file_(std::move(file)),
        left_(std::string(kind.Earlier) + " is left as it was") {
    // Room for a whole flush at once, so that the bytes are never moved;
    // taken at the first small piece, so that an output written in one
    // piece takes none.
  }

  // Small pieces (the report's lines) gather in the buffer; a piece of a
  // flush's size or more (a whole page or data) goes to the system as it
  // is, after what the buffer holds, and is never copied.
  void Write(std::string_view bytes) override {
    if (bytes.size() < kFlushSize) {
      if (buffer_.capacity() < kFlushSize) buffer_.reserve(kFlushSize + 1024);
      buffer_.append(bytes);
      if (buffer_.size() >= kFlushSize) Flush();
      return;
    }
    Flush();
    WriteAll(bytes);
  }

  void Prepare() override {
    if (prepared_) return;
    Flush();
    KeepOwnerAndMode();
    Check(file_->Sync(), "cannot be flushed to disk");
    prepared_ = true;
  }

  void Commit() override {
    Prepare();
    Check(PutInPlace(), "cannot be put in place");
  }

  const OutputKind& Kind() const override { return kind_; }
  const std::string& Name() const override { return name_; }
  const std::string& Target() const override { return target_; }
  void SayLeft(std::string words) override { left_ = std::move(words); }

  // Renamed while still locked: a run that opened the file meanwhile sees,
  // once it has the lock, that the lock's name no longer names it.
  Result<Done> PutInPlace() override {
    Result<Done> placed = file_->PutInPlace(target_);
    if (placed.Ok()) file_.reset();
    return placed;
  }

 private:
  void Flush() {
    WriteAll(buffer_);
    buffer_.clear();
  }

  void WriteAll(std::string_view rest) {
    while (!rest.empty()) {
      Result<size_t> written = file_->Write(rest);
      Check(written, "cannot be written");
      rest.remove_prefix(written.Value());
    }
  }

  // The new report takes the owner, group and permissions of the one it
  // replaces, as far as the run may set them, so that whoever read the old
  // one can read the new one. A first report gets those of a new file, also
  // when a stale lock file of others was taken over.
  void KeepOwnerAndMode() {
    Result<FileStatus> old = files_.Stat(target_);
    if (old.Ok() && old.Value().Kind == FileKind::Regular) {
      file_->TakeOwnership(&old.Value().Ownership);
    } else {
      file_->TakeOwnership(nullptr);
    }
  }

  // Stops the run when `result` is a failure of the step `what`.
  template <typename T>
  void Check(const Result<T>& result, const char* what) {
    if (result.Ok()) return;
    throw ErrorStop(NamedOutput(kind_, name_, true) + " " + what + " (" + ReasonOf(result.Error()) +
                    "); " + left_ + ".");
  }

  SystemFiles& files_;
  const OutputKind& kind_;
  std::string name_;
  std::string target_;
  std::unique_ptr<LockedFile> file_;  // removed when destroyed before Commit
  std::string buffer_;
  std::string left_;
  bool prepared_ = false;
};

// The report must be missing, or a regular file that the user may write.
void CheckReport(SystemFiles& files, const OutputKind& kind, const std::string& name,
                 const std::string& target) {
  Result<FileStatus> status = files.Stat(target);
  if (!status.Ok()) CannotBeReplaced(kind, name, status.Error());
  if (status.Value().Kind == FileKind::Missing) return;
  if (status.Value().Kind != FileKind::Regular) {
    throw ErrorStop(NamedOutput(kind, name, true) +
                    " is not a regular file, so it cannot be replaced; nothing is written.");
  }
  Result<Done> writable = files.CheckWritable(target);
  if (writable.Ok()) return;
  const char* problem = writable.Error().Kind == FailureKind::SharingViolation
                            ? " is in use by another program ("
                            : " is not writable (";
  throw ErrorStop(NamedOutput(kind, name, true) + problem + writable.Error().Why +
                  "); nothing is written.");
}

// A folder is named by its full path, as the system tells it: "." or a
// relative path says little in the log of a nightly run.
[[noreturn]] void FolderCannotBeWritten(SystemFiles& files, const OutputKind& kind,
                                        const std::string& name, const std::string& folder,
                                        const Failure& failure) {
  Result<std::string> full = files.FullPath(folder);
  const std::string shown = full.Ok() ? full.Value() : ShownPath(folder);
  // A folder that is not there (a mistyped --html or --json path) is said
  // to be missing rather than unwritable.
  if (failure.Kind == FailureKind::Missing) {
    throw ErrorStop("The directory " + shown + " does not exist, so " +
                    NamedOutput(kind, name, false) + " cannot be replaced; nothing is written.");
  }
  throw ErrorStop("The directory " + shown + " cannot be written (" + failure.Why + "), so " +
                  NamedOutput(kind, name, false) + " cannot be replaced; nothing is written.");
}

// What an entry that is no file is, in words; null for a regular file or
// one that is missing, which the system's own reason describes better.
const char* KindInWords(EntryKind kind) {
  switch (kind) {
    case EntryKind::Directory:
      return "a directory";
    case EntryKind::SymbolicLink:
      return "a symbolic link";
    case EntryKind::NamedPipe:
      return "a named pipe";
    case EntryKind::Device:
      return "a device";
    case EntryKind::Missing:
    case EntryKind::Regular:
    case EntryKind::Other:
      break;
  }
  return nullptr;
}

// Stops the run when the lock's name is an entry that is no file: named for
// what it is, not by the words of the call that it made fail.
void RefuseALockThatIsNoFile(SystemFiles& files, const OutputKind& kind, const std::string& name,
                             const std::string& lock) {
  Result<EntryKind> entry = files.EntryKindAt(lock);
  if (!entry.Ok()) return;
  if (const char* words = KindInWords(entry.Value())) {
    throw ErrorStop("The lock file " + ShownPath(lock) + " is " + words + ", so " +
                    NamedOutput(kind, name, false) + " cannot be replaced; nothing is written.");
  }
}

// Takes the lock file `lock`, taking over one that no running process holds.
std::unique_ptr<LockedFile> TakeLock(SystemFiles& files, const OutputKind& kind,
                                     const std::string& name, const std::string& folder,
                                     const std::string& lock) {
  for (int attempt = 0; attempt < kLockAttempts; ++attempt) {
    Result<LockAttempt> taken = files.CreateAndLock(lock);
    if (!taken.Ok()) {
      const Failure& failure = taken.Error();
      if (failure.Kind == FailureKind::HeldElsewhere) {
        throw ErrorStop(NamedOutput(kind, name, true) +
                        " cannot be replaced now: " + ShownPath(lock) +
                        " is held by another run of OF-STATS; nothing is written.");
      }
      // A lock that cannot be created for want of its folder: the folder is
      // gone (where the system could not tell so before).
      if (failure.Kind == FailureKind::Missing)
        FolderCannotBeWritten(files, kind, name, folder, failure);
      // Refused where no lock file stands: the folder takes no new entry.
      if (failure.Kind == FailureKind::Permission ||
          failure.Kind == FailureKind::PermissionOrHeldOpen) {
        Result<FileStatus> status = files.Stat(lock);
        if (status.Ok() && status.Value().Kind == FileKind::Missing) {
          FolderCannotBeWritten(files, kind, name, folder, failure);
        }
      }
      RefuseALockThatIsNoFile(files, kind, name, lock);
      throw ErrorStop("The lock file " + ShownPath(lock) + " cannot be made (" + failure.Why +
                      "), so " + NamedOutput(kind, name, false) +
                      " cannot be replaced; nothing is written.");
    }
    if (taken.Value().Outcome == LockOutcome::NotAFileOfItsOwn) {
      RefuseALockThatIsNoFile(files, kind, name, lock);
    }
    if (taken.Value().Outcome != LockOutcome::Taken) continue;
    std::unique_ptr<LockedFile> file = std::move(taken.Value().File);
    // The file is ours now: what a killed run left in it goes.
    Result<Done> emptied = file->Empty();
    if (!emptied.Ok()) {
      throw ErrorStop("The lock file " + ShownPath(lock) + " cannot be made (" +
                      emptied.Error().Why + "), so " + NamedOutput(kind, name, false) +
                      " cannot be replaced; nothing is written.");
    }
    return file;
  }
  throw ErrorStop("The lock file " + ShownPath(lock) +
                  " is not a regular file of its own (it has other links, or it keeps being "
                  "replaced), so " +
                  NamedOutput(kind, name, false) + " cannot be replaced; nothing is written.");
}

}  // namespace

// A path as the user knows it: one in the current directory without the
// "./" the directory puts before it.
std::string ShownPath(const std::string& path) {
  const bool current = path.size() > 2 && path[0] == '.' && (path[1] == '/' || path[1] == '\\');
  return current ? path.substr(2) : path;
}

// With the hint a refusal on Windows needs: the file open in a program that
// does not share it (an editor, a viewer) keeps it from being replaced.
std::string ReasonOf(const Failure& failure) {
  if (failure.Kind == FailureKind::PermissionOrHeldOpen) {
    return failure.Why + "; another program may hold it open";
  }
  return failure.Why;
}

std::string NamedOutput(const OutputKind& kind, const std::string& name, bool capital) {
  return (capital ? "The " : "the ") + std::string(kind.Noun) + " " + name;
}

std::unique_ptr<FileReplacement> StartReplacement(SystemFiles& files, const OutputKind& kind,
                                                  const std::string& name,
                                                  const std::string& path) {
  Result<std::string> resolved = files.ResolveLinks(path);
  if (!resolved.Ok()) CannotBeReplaced(kind, name, resolved.Error());
  const std::string target = resolved.Value();
  // The file is replaced by a rename in its folder, so that folder must
  // take a new entry; the file's own permissions do not matter there.
  // Asked before the lock is taken, so that a lock file left in a folder
  // the run may not change is not touched.
  const std::string folder = files.FolderOf(target);
  Result<Done> folderWritable = files.CheckFolderWritable(folder);
  if (!folderWritable.Ok()) {
    FolderCannotBeWritten(files, kind, name, folder, folderWritable.Error());
  }
  // The lock comes before the file is looked at: a run that is refused
  // never opens it, which on Windows would keep the run that holds the
  // lock from renaming over it.
  std::unique_ptr<LockedFile> file = TakeLock(files, kind, name, folder, target + ".lock");
  // A file that cannot be replaced gives the lock up again (removed with
  // `file`), before anything is written.
  CheckReport(files, kind, name, target);
  return std::make_unique<ReplacingReport>(files, kind, name, target, std::move(file));
}

std::unique_ptr<ReportOutput> StartReportReplacement(SystemFiles& files, const std::string& name,
                                                     const std::string& path) {
  return StartReplacement(files, kReportOutput, name, path);
}

}  // namespace ofstats
