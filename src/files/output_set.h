// Putting every output of a run in place together, the same on every
// system.
//
// Each output is written into its own lock file beside its target
// (files/report_replacement.h). When all are written, each is made durable
// (flushed, given the old file's owner and permissions, synced). Then, in
// one step, with the program's end by a signal or console event held back:
// every target that exists is checked to be replaceable (on Windows, that
// no other program holds it without sharing its deletion), an earlier
// version that a run killed in its step left (NAME.earlier) is removed, and
// the outputs are renamed over their targets one after another, each
// replaced file kept beside it as NAME.earlier meanwhile (the last needs
// none: its failure leaves it as it was): as a second name of it, or moved
// aside where a file that another program holds keeps all its names (on
// Windows a second name made just before another program opens the file
// could not be removed again). Once every one is in place, the
// earlier versions are removed; when one cannot be put in place, those
// already in place are put back, so that every file is as it was before the
// run, and the one message says so. A signal held back meanwhile ends the
// program once the step is over.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "files/directory.h"
#include "files/system_files.h"

namespace ofstats {

// What an earlier version of the file `target` is kept as while the outputs
// are put in place.
std::string EarlierVersionOf(const std::string& target);

// The outputs of a run on `files`, which must outlive them; `pathOf` gives
// the path of the output an Add names.
std::unique_ptr<OutputSet> StartOutputSet(
    SystemFiles& files, std::function<std::string(const std::string& name)> pathOf);

}  // namespace ofstats
