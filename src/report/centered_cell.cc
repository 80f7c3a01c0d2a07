#include "report/centered_cell.h"

namespace ofstats {

std::string CenteredCell(std::string_view text, size_t width) {
  if (text.size() >= width) return std::string(text);
  const size_t before = (width - text.size()) / 2;
  std::string cell(before, ' ');
  cell += text;
  cell.resize(width, ' ');
  return cell;
}

}  // namespace ofstats
