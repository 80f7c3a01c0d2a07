// One file of a directory replaced on its own, for the tests that follow a
// single output's replacement on disk.
#pragma once

#include <memory>
#include <string>

#include "files/directory.h"
#include "files/output_kind.h"

namespace ofstats::testing {

// Starts replacing the file `name` of `directory` (of the kind `kind`) as
// the only output of a set of its outputs (Directory::StartOutputs), as a
// run replaces its report: Write and Prepare are the output's own, Commit
// puts the set in place (OutputSet::PutInPlaceTogether), and destroying it
// before then removes every trace of it. Throws ErrorStop as OutputSet::Add
// does.
std::unique_ptr<ReportOutput> StartSoleOutput(Directory& directory, const std::string& name,
                                              const OutputKind& kind = kReportOutput);

}  // namespace ofstats::testing
