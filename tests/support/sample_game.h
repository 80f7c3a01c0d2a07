// The shipped sample game directory, for tests that run on it.
#pragma once

#include "support/scratch_directory.h"

namespace ofstats::testing {

// Copies every file of the shipped sample game (examples/sample-game) into
// `dir`, each dated an hour back as ScratchDirectory::WriteFile dates it, so
// that no run waits for one to settle.
void CopySampleGame(const ScratchDirectory& dir);

}  // namespace ofstats::testing
