// A game directory in memory, with the disk's any-case lookup.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "files/directory.h"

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
  // Called with a file's name before each opening of it, so that a test
  // may change the file between openings, as a writer does (never while a
  // file of it is open).
  std::function<void(const std::string& name)> BeforeOpening;
  // The stamp of the file `name` whenever a file opened asks; none: the
  // size of its bytes and a modification time of 0.
  std::function<FileStamp(const std::string& name)> Stamps;
  // Called with a file's name as the first read of each file opened
  // begins, so that a test may change its stamp (not its bytes) meanwhile.
  std::function<void(const std::string& name)> WhileReading;
  // How often each file was opened.
  std::map<std::string, int> Openings;
  // The bytes of the last report put in place (Commit), and whether one was.
  std::string Report;
  bool ReportCommitted = false;
  // The bytes of every other file put in place, by the name it was created
  // under (the web page, the data).
  std::map<std::string, std::string> Replaced;
  // The names of the outputs being written: created, and neither put in
  // place nor given up. They stand for the temporary files on disk.
  std::set<std::string> Pending;
  // The step at which an output fails with an error stop, as
  // "create NAME", "write NAME", "prepare NAME" or "commit NAME"; none when
  // empty.
  std::string FailingStep;

  // The file of exactly `upperName`, otherwise the first name (in byte
  // order) that matches it in any letter case; null when there is none.
  std::unique_ptr<InputFile> OpenForReading(const std::string& upperName) override;
  // The file of exactly `path` in Files; null when there is none.
  std::unique_ptr<InputFile> OpenPathForReading(const std::string& path,
                                                const std::string& what) override;
  // Outputs kept in memory: each put in place becomes Report (for
  // "OF-STATS") or its entry of Replaced. Put in place together, each
  // prepared first and then committed, and when one fails to commit, those
  // committed before it are put back as they were.
  std::unique_ptr<OutputSet> StartOutputs() override;
};

}  // namespace ofstats::testing
