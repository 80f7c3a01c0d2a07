// The game directory: the files the run reads and the report it replaces.
//
// The run reaches the disk only through this interface, so that tests can
// hand it a directory of their own making or one that fails on purpose.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "common/byte_sink.h"
#include "common/byte_source.h"
#include "common/error_stop.h"
#include "files/output_kind.h"

namespace ofstats {

// What tells whether a file has changed: its size and modification time.
struct FileStamp {
  uint64_t Size = 0;
  int64_t ModifiedNanoseconds = 0;  // since 1970-01-01 UTC
  bool operator==(const FileStamp&) const = default;
};

// A file opened for reading; Read (ByteSource) gives its bytes.
class InputFile : public ByteSource {
 public:
  // The file's size and modification time as they stand now, as another
  // program may be changing them while the file is open.
  virtual FileStamp Stamp() = 0;
  // Reads up to `size` bytes from byte `offset` on into `buffer` and returns
  // how many; 0 at or past the end. Leaves where Read goes on as it was,
  // and may be called from several threads at once. Throws ErrorStop as
  // Read does.
  virtual size_t ReadAt(char* buffer, size_t size, uint64_t offset) = 0;
  // The file's name as it stands on disk.
  virtual const std::string& Name() const = 0;
};

// The new report (or another file the run replaces whole: the web page, the
// data) while it is being written. Until Commit it is invisible under its
// name; destroying it without Commit removes every trace of it, so an
// earlier file is left as it was. Write (ByteSink) appends its bytes.
class ReportOutput : public ByteSink {
 public:
  // Makes the written bytes durable beside the report without putting them
  // in place yet, so that several files can be made ready before any is
  // put in place. Throws ErrorStop on failure, and then the earlier report
  // stays. Commit does it when it was not done.
  virtual void Prepare() {}
  // Makes the written bytes the report, whole. Throws ErrorStop on failure,
  // and then the earlier report stays.
  virtual void Commit() = 0;
};

// The files one run replaces (the report, and the web page and the data
// when they are asked for): each written beside its target, and all put in
// place in one step, or none of them.
class OutputSet {
 public:
  virtual ~OutputSet() = default;
  // Starts replacing the file at the path `name` (relative to the
  // directory, or absolute; the report is "OF-STATS"), of the kind `kind`.
  // The output lives as long as the set; destroying the set before
  // PutInPlaceTogether removes every trace of its outputs. Throws ErrorStop
  // when it cannot be replaced (it is a directory, it is not writable, its
  // folder is missing, no temporary file can be made beside it, another run
  // holds its lock); nothing is written then.
  virtual ReportOutput& Add(const OutputKind& kind, const std::string& name) = 0;
  // Makes every output durable beside its target, then puts them all in
  // place in one step. Throws ErrorStop when one cannot be: then every file
  // stands as it was before the run, as the message says.
  virtual void PutInPlaceTogether() = 0;
};

// Thrown by Directory::OpenForReading when another program holds the file
// open without sharing it, which may pass; the words name the file.
class FileHeldOpen : public ErrorStop {
 public:
  using ErrorStop::ErrorStop;
};

// What reads a file: throws ErrorStop when the file is no good.
using FileReading = std::function<void(InputFile&)>;

// A file that the command line asks the run to write besides the report.
struct RequestedOutput {
  std::string Option;  // the option that names it, as messages show it: "--html"
  std::string What;    // what it holds, as messages name it: "web page"
  std::string File;    // the FILE given: relative to the directory, or absolute
};

// The game's own files, found by their upper-case names in any letter case:
// what the run reads of the game.
class GameFiles {
 public:
  virtual ~GameFiles() = default;
  // Opens the file called `upperName` (an upper-case name) for reading:
  // the entry of exactly that name when there is one, otherwise the first
  // entry (in byte order of the names) whose name matches it in any letter
  // case. Returns null when there is none or when it is not a regular file:
  // only such a file counts as missing. Throws ErrorStop, naming the file
  // and the system's reason, when it exists but cannot be opened (as
  // FileHeldOpen when another program holds it).
  virtual std::unique_ptr<InputFile> OpenForReading(const std::string& upperName) = 0;
  // Opens the file `upperName` as OpenForReading does and reads it with
  // `read`. Returns false, without calling `read`, when it is missing.
  // Here it is read once as it is; a directory whose files may be changing
  // while they are read (files/settled_reading.h) may wait and call `read`
  // again, which must then start afresh.
  virtual bool ReadFile(const std::string& upperName, const FileReading& read) {
    std::unique_ptr<InputFile> file = OpenForReading(upperName);
    if (!file) return false;
    read(*file);
    return true;
  }
};

// The game directory: the game's files, and the run's own files that it
// reads back and replaces.
class Directory : public GameFiles {
 public:
  // Opens the file at the path `path` (relative to the directory, or
  // absolute) for reading, by that name alone (no other letter case is
  // looked for): an output's own earlier file that the run reads back.
  // Returns null when it is missing. Throws ErrorStop, naming it as
  // "The `what` PATH", when it is no regular file or cannot be opened.
  virtual std::unique_ptr<InputFile> OpenPathForReading(const std::string& path,
                                                        const std::string& what) = 0;
  // Starts the outputs of a run, which are then put in place together.
  virtual std::unique_ptr<OutputSet> StartOutputs() = 0;
  // Why the files `outputs` may not be written: one sentence naming the
  // option and its FILE when one names a file of the game, the report or its
  // lock, or the same file as another output (files/output_names.h); empty
  // when they may. Throws ErrorStop when that cannot be told. A directory
  // that is not on the system's files has no other spellings of a file and
  // checks nothing here.
  virtual std::string RefusedOutput(std::span<const RequestedOutput> outputs) {
    (void)outputs;
    return {};
  }
};

}  // namespace ofstats
