// Helpers for tests that look at report bytes.
#pragma once

#include <string>
#include <vector>

#include "run/run.h"

namespace ofstats::testing {

// "══> Error: " in UTF-8: code page 437 bytes CD CD 3E 20, then the word.
inline const std::string kErrorMark =
    "\xE2\x95\x90\xE2\x95\x90\x3E\x20"
    "Error: ";
// The report's last line: its closing frame.
inline const std::string kClosingLine = std::string(79, '\xCD') + "\r\n";
// The report's lock: its temporary file.
inline const std::string kLockName = std::string(kReportName) + ".lock";

// The code page 437 bytes of a text typed in UTF-8: ASCII as it is and the
// report's box-drawing characters (═ ╤ ╧ ─ ┴ ┬ ┼ │) as their bytes. Throws
// for any other character.
std::string Cp437(const std::string& utf8);

// The lines of a report without their line ends. Adds a test failure when
// the report does not end with CR LF or a line holds a stray CR or LF.
std::vector<std::string> Lines(const std::string& report);

// Adds a test failure when `actual` is not byte for byte the file at
// `path` (a golden file), and then leaves `actual` in the current folder
// as NAME.actual, NAME being the file's name, for a look at the difference.
void ExpectSameAsFile(const std::string& actual, const std::string& path);

}  // namespace ofstats::testing
