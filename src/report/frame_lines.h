// The frame lines of the report: runs of one box-drawing character broken by
// junctions.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace ofstats {

// A run of `fill` of the given lengths with `junction` between each two runs:
// FrameLine('═', '╤', {21, 24, 32}) is the header's top line.
std::string FrameLine(char fill, char junction, std::initializer_list<size_t> runs);

// The legend's frame lines, shared by both tables: 7, junction, 34,
// junction, 36 (the second junction may differ), and the closing double line.
std::string LegendTop();
std::string LegendMiddle();
std::string LegendBottom();

// One entry of a table's legend: "GN = Game Number".
struct LegendEntry {
  std::string_view Abbreviation;
  std::string_view Words;
};

// The legend's lines: "Legend", then blanks, as the label; the entries in
// pairs, the first of each pair in a 34-character cell with its abbreviation
// right-aligned to `firstWidth`, the second in a 36-character cell with its
// abbreviation right-aligned to 2 (blank when the pair has none).
std::vector<std::string> LegendLines(const std::vector<LegendEntry>& entries, size_t firstWidth);

// A line of the notes: the label "Notes", then the note in a 71-character
// cell.
std::string NoteLine(std::string_view note);

}  // namespace ofstats
