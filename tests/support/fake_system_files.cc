#include "support/fake_system_files.h"

#include <algorithm>
#include <utility>

#include "files/same_ignoring_case.h"
#include "support/memory_file.h"

namespace ofstats::testing {

namespace {

// What a call on a file that another program holds gives.
Failure Held() { return {FailureKind::SharingViolation, "Held by another program"}; }

// The lock file, kept as an entry of its directory while it is held.
class FakeLockedFile : public LockedFile {
 public:
  FakeLockedFile(FakeSystemFiles& files, std::string path)
      : files_(files), path_(std::move(path)) {}
  ~FakeLockedFile() override {
    if (held_) {
      files_.Called(FileCall::Remove, path_);
      files_.Entries.erase(path_);
    }
  }

  Result<Done> Empty() override {
    if (const Failure* failure = files_.Called(FileCall::Empty)) return *failure;
    Own().Bytes.clear();
    return Done{};
  }

  Result<size_t> Write(std::string_view bytes) override {
    if (const Failure* failure = files_.Called(FileCall::Write)) return *failure;
    size_t size = bytes.size();
    if (files_.WriteLimit != 0) size = std::min(size, files_.WriteLimit);
    Own().Bytes.append(bytes.substr(0, size));
    return size;
  }

  Result<Done> Sync() override {
    if (const Failure* failure = files_.Called(FileCall::Sync)) return *failure;
    return Done{};
  }

  void TakeOwnership(const FileOwnership* old) override {
    files_.Called(FileCall::TakeOwnership, old == nullptr ? "new" : "old");
    Own().Ownership = old == nullptr ? files_.NewFileOwnership : *old;
  }

  Result<Done> PutInPlace(const std::string& target) override {
    if (const Failure* failure = files_.Called(FileCall::PutInPlace, target)) return *failure;
    if (files_.HeldHere(target)) return Held();
    files_.Entries[target] = Own();
    files_.Entries.erase(path_);
    held_ = false;
    return Done{};
  }

 private:
  FakeSystemFiles::Entry& Own() { return files_.Entries.at(path_); }

  FakeSystemFiles& files_;
  std::string path_;
  bool held_ = true;
};

class FakeHeldEndings : public HeldEndings {
 public:
  explicit FakeHeldEndings(FakeSystemFiles& files) : files_(files) {}
  ~FakeHeldEndings() override { files_.Called(FileCall::ReleaseEndings); }
  FakeHeldEndings(const FakeHeldEndings&) = delete;
  FakeHeldEndings& operator=(const FakeHeldEndings&) = delete;

 private:
  FakeSystemFiles& files_;
};

}  // namespace

const char* NameOf(FileCall which) {
  switch (which) {
    case FileCall::List:
      return "List";
    case FileCall::OpenForReading:
      return "OpenForReading";
    case FileCall::ResolveLinks:
      return "ResolveLinks";
    case FileCall::Stat:
      return "Stat";
    case FileCall::CheckWritable:
      return "CheckWritable";
    case FileCall::CheckFolderWritable:
      return "CheckFolderWritable";
    case FileCall::FullPath:
      return "FullPath";
    case FileCall::EntryKindAt:
      return "EntryKindAt";
    case FileCall::CreateAndLock:
      return "CreateAndLock";
    case FileCall::Empty:
      return "Empty";
    case FileCall::Write:
      return "Write";
    case FileCall::Sync:
      return "Sync";
    case FileCall::TakeOwnership:
      return "TakeOwnership";
    case FileCall::PutInPlace:
      return "PutInPlace";
    case FileCall::Remove:
      return "Remove";
    case FileCall::HoldEndings:
      return "HoldEndings";
    case FileCall::ReleaseEndings:
      return "ReleaseEndings";
    case FileCall::KeepBeside:
      return "KeepBeside";
    case FileCall::Rename:
      return "Rename";
    case FileCall::RemoveFile:
      return "RemoveFile";
    case FileCall::IdentityOf:
      return "IdentityOf";
    case FileCall::EntryIdentityOf:
      return "EntryIdentityOf";
  }
  return "?";
}

void FakeSystemFiles::FailAt(FileCall which, int call, Failure failure) {
  failures_[{which, call}] = std::move(failure);
}

int FakeSystemFiles::Calls(FileCall which) const {
  auto found = calls_.find(which);
  return found == calls_.end() ? 0 : found->second;
}

const Failure* FakeSystemFiles::Called(FileCall which, const std::string& path) {
  const int call = ++calls_[which];
  Log.push_back(path.empty() ? NameOf(which) : std::string(NameOf(which)) + " " + path);
  if (HoldOpenAt && heldFile_ == 0 && HoldOpenAt->Call == which && HoldOpenAt->At == call) {
    if (auto held = Entries.find(HoldOpenAt->Path); held != Entries.end()) {
      if (held->second.File == 0) held->second.File = ++lastFile_;
      heldFile_ = held->second.File;
    }
  }
  auto found = failures_.find({which, call});
  return found == failures_.end() ? nullptr : &found->second;
}

bool FakeSystemFiles::HeldHere(const std::string& path) const {
  auto found = Entries.find(path);
  return HeldKeepsNames && heldFile_ != 0 && found != Entries.end() &&
         found->second.File == heldFile_;
}

std::string FakeSystemFiles::PathIn(const std::string& folder, const std::string& name) const {
  return folder + "/" + name;
}

Result<std::vector<DirectoryEntry>> FakeSystemFiles::List(const std::string& folder) {
  if (const Failure* failure = Called(FileCall::List, folder)) return *failure;
  std::vector<DirectoryEntry> entries;
  const std::string prefix = folder + "/";
  for (const auto& [path, entry] : Entries) {
    if (path.compare(0, prefix.size(), prefix) != 0) continue;
    const std::string name = path.substr(prefix.size());
    if (name.find('/') == std::string::npos) {
      entries.push_back({name, entry.Kind == FileKind::Directory});
    }
  }
  return entries;
}

Result<OpenedFile> FakeSystemFiles::OpenForReading(const std::string& path,
                                                   const std::string& name) {
  if (const Failure* failure = Called(FileCall::OpenForReading, path)) return *failure;
  auto found = Entries.find(path);
  if (AnyCase) {
    for (auto entry = Entries.begin(); found == Entries.end() && entry != Entries.end(); ++entry) {
      if (SameIgnoringCase(entry->first, path)) found = entry;
    }
  }
  if (found == Entries.end()) return Failure{FailureKind::Missing, "No such file"};
  if (auto unopenable = Unopenable.find(found->first); unopenable != Unopenable.end()) {
    return unopenable->second;
  }
  const Entry& entry = found->second;
  FileStatus status;
  status.Kind = entry.Kind;
  status.Size = entry.Bytes.size();
  status.ModifiedNanoseconds = entry.ModifiedNanoseconds;
  auto file = std::make_unique<MemoryFile>(name, BorrowedBytes{entry.Bytes});
  file->SetStamps([&entry] { return FileStamp{entry.Bytes.size(), entry.ModifiedNanoseconds}; });
  return OpenedFile{std::move(file), status};
}

Result<std::string> FakeSystemFiles::ResolveLinks(const std::string& path) {
  if (const Failure* failure = Called(FileCall::ResolveLinks, path)) return *failure;
  auto link = Links.find(path);
  return link == Links.end() ? path : link->second;
}

Result<FileStatus> FakeSystemFiles::Stat(const std::string& path) {
  if (const Failure* failure = Called(FileCall::Stat, path)) return *failure;
  FileStatus status;
  auto found = Entries.find(path);
  if (found == Entries.end()) return status;
  status.Kind = found->second.Kind;
  status.Size = found->second.Bytes.size();
  status.ModifiedNanoseconds = found->second.ModifiedNanoseconds;
  status.Ownership = found->second.Ownership;
  return status;
}

Result<Done> FakeSystemFiles::CheckWritable(const std::string& path) {
  if (const Failure* failure = Called(FileCall::CheckWritable, path)) return *failure;
  if (HeldHere(path)) return Held();
  return Done{};
}

Result<Done> FakeSystemFiles::CheckFolderWritable(const std::string& folder) {
  if (const Failure* failure = Called(FileCall::CheckFolderWritable, folder)) return *failure;
  return Done{};
}

std::string FakeSystemFiles::FolderOf(const std::string& path) const {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : path.substr(0, slash);
}

Result<std::string> FakeSystemFiles::FullPath(const std::string& folder) {
  if (const Failure* failure = Called(FileCall::FullPath, folder)) return *failure;
  if (!folder.empty() && folder[0] == '/') return folder;
  if (folder == ".") return WorkingFolder;
  return WorkingFolder + "/" + folder;
}

Result<EntryKind> FakeSystemFiles::EntryKindAt(const std::string& path) {
  if (const Failure* failure = Called(FileCall::EntryKindAt, path)) return *failure;
  if (auto set = EntryKinds.find(path); set != EntryKinds.end()) return set->second;
  if (Links.count(path) != 0) return EntryKind::SymbolicLink;
  auto found = Entries.find(path);
  if (found == Entries.end()) return EntryKind::Missing;
  switch (found->second.Kind) {
    case FileKind::Regular:
      return EntryKind::Regular;
    case FileKind::Directory:
      return EntryKind::Directory;
    case FileKind::Missing:
      return EntryKind::Missing;
    case FileKind::Other:
      break;
  }
  return EntryKind::Other;
}

Result<LockAttempt> FakeSystemFiles::CreateAndLock(const std::string& path) {
  const int call = Calls(FileCall::CreateAndLock);
  if (const Failure* failure = Called(FileCall::CreateAndLock, path)) return *failure;
  if (static_cast<size_t>(call) < LockOutcomesFirst.size()) {
    return LockAttempt{LockOutcomesFirst[static_cast<size_t>(call)], nullptr};
  }
  Entry& lock = Entries[path];  // a stale one is taken over as it is
  lock.Kind = FileKind::Regular;
  return LockAttempt{LockOutcome::Taken, std::make_unique<FakeLockedFile>(*this, path)};
}

std::unique_ptr<HeldEndings> FakeSystemFiles::HoldEndings() {
  Called(FileCall::HoldEndings);
  return std::make_unique<FakeHeldEndings>(*this);
}

Result<KeptAs> FakeSystemFiles::KeepBeside(const std::string& path, const std::string& beside) {
  if (const Failure* failure = Called(FileCall::KeepBeside, path + " " + beside)) return *failure;
  auto found = Entries.find(path);
  if (found == Entries.end()) return Failure{FailureKind::Missing, "No such file"};
  if (Entries.count(beside) != 0) return Failure{FailureKind::Other, "File exists"};
  if (KeepsByMoving && HeldHere(path)) return Held();
  if (found->second.File == 0) found->second.File = ++lastFile_;
  Entries[beside] = found->second;
  if (!KeepsByMoving) return KeptAs::SecondName;
  Entries.erase(path);
  return KeptAs::MovedAside;
}

Result<Done> FakeSystemFiles::Rename(const std::string& from, const std::string& to) {
  if (const Failure* failure = Called(FileCall::Rename, from + " " + to)) return *failure;
  auto found = Entries.find(from);
  if (found == Entries.end()) return Failure{FailureKind::Missing, "No such file"};
  if (HeldHere(from) || HeldHere(to)) return Held();
  Entry moved = found->second;
  Entries.erase(found);
  Entries[to] = std::move(moved);
  return Done{};
}

Result<Done> FakeSystemFiles::Remove(const std::string& path) {
  if (const Failure* failure = Called(FileCall::RemoveFile, path)) return *failure;
  if (HeldHere(path)) return Held();
  Entries.erase(path);
  return Done{};
}

std::string FakeSystemFiles::FromRoot(const std::string& path) const {
  const std::string whole = !path.empty() && path[0] == '/' ? path : WorkingFolder + "/" + path;
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= whole.size()) {
    size_t slash = whole.find('/', start);
    if (slash == std::string::npos) slash = whole.size();
    const std::string part = whole.substr(start, slash - start);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    start = slash + 1;
  }
  std::string joined;
  for (const std::string& part : parts) joined += "/" + part;
  return joined.empty() ? "/" : joined;
}

Result<FileIdentity> FakeSystemFiles::IdentityOf(const std::string& path) {
  if (const Failure* failure = Called(FileCall::IdentityOf, path)) return *failure;
  return IdentityFound(path);
}

Result<EntryIdentity> FakeSystemFiles::EntryIdentityOf(const std::string& path) {
  if (const Failure* failure = Called(FileCall::EntryIdentityOf, path)) return *failure;
  if (Links.count(path) != 0) return EntryIdentity{true, {}};
  Result<FileIdentity> identity = IdentityFound(path);
  if (!identity.Ok()) return identity.Error();
  return EntryIdentity{false, identity.Value()};
}

Result<FileIdentity> FakeSystemFiles::IdentityFound(const std::string& path) {
  auto same = [this](const std::string& a, const std::string& b) {
    return AnyCase ? SameIgnoringCase(a, b) : a == b;
  };
  auto within = [&same](const std::string& inner, const std::string& outer) {
    return outer == "/" || (inner.size() > outer.size() && inner[outer.size()] == '/' &&
                            same(inner.substr(0, outer.size()), outer));
  };
  std::string at = FromRoot(path);
  for (int depth = 0; depth < 40; ++depth) {
    bool followed = false;
    for (const auto& [from, to] : Links) {
      const std::string link = FromRoot(from);
      if (same(at, link) || within(at, link)) {
        at = FromRoot(to) + at.substr(link.size());
        followed = true;
        break;
      }
    }
    if (!followed) break;
  }
  for (const auto& [from, to] : HardLinks) {
    if (same(at, FromRoot(from))) at = FromRoot(to);
  }
  std::string found;
  for (const auto& [name, entry] : Entries) {
    const std::string entryPath = FromRoot(name);
    if (same(entryPath, at)) found = entryPath;
    if (found.empty() && within(entryPath, at)) found = at;
  }
  if (found.empty() && (same(at, FromRoot(WorkingFolder)) || within(FromRoot(WorkingFolder), at))) {
    found = at;
  }
  if (found.empty()) return Failure{FailureKind::Missing, "No such file or directory"};
  if (AnyCase) {
    for (char& c : found) {
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
  }
  const uint64_t index = identities_.emplace(found, identities_.size() + 1).first->second;
  return FileIdentity{1, index};
}

}  // namespace ofstats::testing
