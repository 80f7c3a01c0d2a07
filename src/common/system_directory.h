// The game directory on the system's files, the same on every system.
#pragma once

#include <memory>
#include <string>

#include "common/directory.h"
#include "common/system_files.h"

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
  // passed but not listed is still asked for the exact name). An entry that
  // is no regular file, or that cannot be opened, counts as missing.
  std::unique_ptr<InputFile> OpenForReading(const std::string& upperName) override;

  // Replaces the report as common/report_replacement.h says.
  std::unique_ptr<ReportOutput> CreateReport(const std::string& name) override;

 private:
  // Opens the entry `name`: null when it cannot be opened or is no regular
  // file.
  std::unique_ptr<InputFile> OpenEntry(const std::string& name);

  SystemFiles& files_;
  std::string root_;
};

}  // namespace ofstats
