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

std::string LegendMiddle() {
  return FrameLine(box::kSingle, box::kSingleCross, {7}) + box::kSingleCross +
         FrameLine(box::kSingle, box::kSingleUp, {34, 36});
}

std::string LegendBottom() { return FrameLine(box::kDouble, box::kDoubleUpSingle, {7, 71}); }

}  // namespace ofstats
