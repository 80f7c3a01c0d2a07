// Replacing the report whole or not at all, the same on every system.
//
// The new report is written into the temporary file NAME.lock beside the
// report (or beside the file a symbolic link of the report's name leads
// to), which is also the run's lock: it is held locked from its creation to
// its rename over the report. Before anything is written the report's folder
// must take a new entry, the lock must be taken, and only then is the report
// looked at: it must be a regular file the user may write (or missing). A
// lock file that no running process holds is taken over; one that another
// run holds is an error stop naming it, and a lock's name that is no file (a
// symbolic link, a named pipe, a device, a directory) is refused naming what
// it is. On Commit the bytes are
// flushed, the file takes the old report's owner and permissions where
// permitted (a first report those of a new file), is synced to the disk and
// renamed over the report while still locked. Each failure is one error
// stop; the earlier report stays as it was and no file is left behind.
#pragma once

#include <memory>
#include <string>

#include "files/directory.h"
#include "files/system_files.h"

namespace ofstats {

// A file being replaced, written into its locked temporary file.
class FileReplacement : public ReportOutput {
 public:
  virtual const OutputKind& Kind() const = 0;
  // The name the messages give the file, as it was asked for.
  virtual const std::string& Name() const = 0;
  // The path of the file it replaces (links followed).
  virtual const std::string& Target() const = 0;
  // What its error stops say is left as it was, after "; ": by default
  // that the earlier file of its kind is.
  virtual void SayLeft(std::string words) = 0;
  // After Prepare: renames the file over its target while still locked, and
  // gives the system's failure, if any (Commit with no message).
  virtual Result<Done> PutInPlace() = 0;
};

// Starts replacing the file of the kind `kind` called `name` (as messages
// show it) at `path`, through `files`, which must outlive it. Throws
// ErrorStop when it cannot be replaced; nothing is written then.
std::unique_ptr<FileReplacement> StartReplacement(SystemFiles& files, const OutputKind& kind,
                                                  const std::string& name, const std::string& path);

// The words of the messages about outputs.
// A path as the user knows it ("OF-STATS", not "./OF-STATS").
std::string ShownPath(const std::string& path);
// The system's words for `failure`, with the hint that another program may
// hold the file open when the system cannot tell that from a refusal.
std::string ReasonOf(const Failure& failure);
// "The web page page.html", or with `capital` false "the web page ...".
std::string NamedOutput(const OutputKind& kind, const std::string& name, bool capital);

// Starts replacing the report called `name` (as messages show it) at
// `path`, through `files`, which must outlive the report. Throws ErrorStop
// when it cannot be replaced; nothing is written then.
std::unique_ptr<ReportOutput> StartReportReplacement(SystemFiles& files, const std::string& name,
                                                     const std::string& path);

}  // namespace ofstats
