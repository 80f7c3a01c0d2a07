// The winners file read the plain way, line by line: the reference that the
// tests and the fuzz target hold the program's scan against.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ofstats::testing {

// The lines of winners file bytes: each ends at a carriage return, a line
// feed right after it belongs to the line end, and a last line without a
// line end counts.
std::vector<std::string> WinnersLines(std::string_view bytes);

// The number of the first pair of `lines` (a number line, then a name line)
// whose name line is `name`; 0 when none is. A last number line without a
// name line is no pair.
float PlainRankOf(const std::vector<std::string>& lines, std::string_view name);

}  // namespace ofstats::testing
