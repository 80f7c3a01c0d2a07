// A game directory in memory, with the disk's any-case lookup.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/directory.h"

namespace ofstats::testing {

class MemoryDirectory : public Directory {
 public:
  // The files by name, exactly as they would stand on disk. A file opened
  // reads its entry's bytes without copying them, so an entry must stay as
  // it is while a file of it is open.
  std::map<std::string, std::string> Files;
  // The most bytes each read of a file opened hands out, cycled, so that
  // lines run over the edges of reads; none: as many as a read asks for.
  std::vector<size_t> ReadPieces;
  // The bytes of the last report put in place (Commit), and whether one was.
  std::string Report;
  bool ReportCommitted = false;

  // The file of exactly `upperName`, otherwise the first name (in byte
  // order) that matches it in any letter case; null when there is none.
  std::unique_ptr<InputFile> OpenForReading(const std::string& upperName) override;
  // A report kept in memory; on Commit its bytes become Report.
  std::unique_ptr<ReportOutput> CreateReport(const std::string& name) override;
};

}  // namespace ofstats::testing
