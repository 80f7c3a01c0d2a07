/*
 * Builds the frame, legend and note lines that both report tables are closed with, as text without
 * a line end that the caller writes. Widths are counted in chars, one to a screen column, and the
 * legend and note lines add up to 79: a label of 7, a junction and 71 more.
 */
#include "report/frame_lines.h"

#include "common/cp437.h"

namespace ofstats {

std::string FrameLine(char fill, char junction, std::initializer_list<size_t> runs) {
  std::string line;
  bool first = true;
  for (size_t run : runs) {
    if (!first) line.push_back(junction);
    line.append(run, fill);
    first = false;
  }
  return line;
}

std::string LegendTop() { return FrameLine(box::kSingle, box::kSingleDown, {7, 34, 36}); }

// The two legend cells end at this line, and 34 + 1 + 36 gives the 71 columns of the note's cell.
std::string LegendMiddle() {
  return FrameLine(box::kSingle, box::kSingleCross, {7}) + box::kSingleCross +
         FrameLine(box::kSingle, box::kSingleUp, {34, 36});
}

std::string LegendBottom() { return FrameLine(box::kDouble, box::kDoubleUpSingle, {7, 71}); }

namespace {

// " GN = Game Number" with the abbreviation right-aligned to `width`, padded
// with blanks to `cell` characters.
std::string LegendCell(const LegendEntry* entry, size_t width, size_t cell) {
  std::string text;
  if (entry != nullptr) {
    text = " ";
    if (entry->Abbreviation.size() < width) text.append(width - entry->Abbreviation.size(), ' ');
    text += entry->Abbreviation;
    text += " = ";
    text += entry->Words;
  }
  // A longer text is not cut and would push the line past 79.
  if (text.size() < cell) text.append(cell - text.size(), ' ');
  return text;
}

}  // namespace

std::vector<std::string> LegendLines(const std::vector<LegendEntry>& entries, size_t firstWidth) {
  std::vector<std::string> lines;
  for (size_t i = 0; i < entries.size(); i += 2) {
    // An odd count leaves the last entry alone: nine entries make five lines.
    const LegendEntry* second = i + 1 < entries.size() ? &entries[i + 1] : nullptr;
    lines.push_back(std::string(i == 0 ? "Legend " : "       ") + box::kSingleVertical +
                    LegendCell(&entries[i], firstWidth, 34) + box::kSingleVertical +
                    LegendCell(second, 2, 36));
  }
  return lines;
}

std::string NoteLine(std::string_view note) {
  std::string line = std::string("Notes  ") + box::kSingleVertical + " ";
  line += note;
  // Label, bar and blank take 9 columns, so a note of up to 70 characters fits.
  if (line.size() < 79) line.append(79 - line.size(), ' ');
  return line;
}

}  // namespace ofstats
