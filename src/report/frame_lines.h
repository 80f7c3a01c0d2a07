// The frame lines of the report: runs of one box-drawing character broken by
// junctions.
#pragma once

#include <initializer_list>
#include <string>

namespace ofstats {

// A run of `fill` of the given lengths with `junction` between each two runs:
// FrameLine('═', '╤', {21, 24, 32}) is the header's top line.
std::string FrameLine(char fill, char junction, std::initializer_list<size_t> runs);

// The legend's frame lines, shared by both tables: 7, junction, 34,
// junction, 36 (the second junction may differ), and the closing double line.
std::string LegendTop();
std::string LegendMiddle();
std::string LegendBottom();

}  // namespace ofstats
