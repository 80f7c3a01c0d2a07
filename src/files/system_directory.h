// The game directory on the system's files, the same on every system.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "files/directory.h"
#include "files/system_files.h"

namespace ofstats {

class SystemDirectory : public Directory {
 public:
  // The folder `root` ("." for the current one) through `files`, which must
  // outlive the directory and every file and report it gives.
  SystemDirectory(SystemFiles& files, std::string root);

  // The entry that ChooseEntry picks: on a folder that tells names apart by
  // case the exact name is opened at once, and only when it is missing is
  // the folder listed; on one that does not, the listing comes first, so
  // that the file's name is the one on disk (and a folder that may be
  // passed but not listed is still asked for the exact name). The folder is
  // listed at most once in the directory's life: a run's files do not come
  // and go under other names while it reads them. An entry that is no
  // regular file counts as missing; one that cannot be opened is an error
  // stop that names it and gives the system's reason. When the folder
  // cannot be listed, a folder that finds names in any case is asked for
  // the exact name; on one that does not, the name (already missing in its
  // exact case) counts as missing when the folder is missing or the user
  // may pass it but not read it, and is an error stop otherwise (a failing
  // disk, too many open files), since another case could not be ruled out.
  // A listing that broke off part-way is an error stop on every folder,
  // naming the folder (its full path) and the system's reason.
  std::unique_ptr<InputFile> OpenForReading(const std::string& upperName) override;

  // Opens `path` as it is named, on its own or from the root.
  std::unique_ptr<InputFile> OpenPathForReading(const std::string& path,
                                                const std::string& what) override;

  // Puts the outputs in place together as files/output_set.h says, each
  // replaced as files/report_replacement.h says.
  std::unique_ptr<OutputSet> StartOutputs() override;

  // Refuses the outputs as files/output_names.h says, on the folder's
  // listing, which is read here then (once in the directory's life).
  std::string RefusedOutput(std::span<const RequestedOutput> outputs) override;

 private:
  // Opens the entry `name`: null when it is missing or no regular file.
  std::unique_ptr<InputFile> OpenEntry(const std::string& name);
  // The file that opening `name` gave: null when it is missing or no
  // regular file; throws the error stop when it cannot be opened.
  static std::unique_ptr<InputFile> FileOf(Result<OpenedFile>& opened, const std::string& name);
  // The folder's listing, or why it cannot be had: read on first use,
  // when `names_` takes its entries' names.
  const Result<std::vector<DirectoryEntry>>& Listing();

  SystemFiles& files_;
  std::string root_;
  std::optional<Result<std::vector<DirectoryEntry>>> listing_;
  std::vector<std::string> names_;  // of the listing's entries, for ChooseEntry
};

}  // namespace ofstats
