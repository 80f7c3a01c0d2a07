/*
 * Splits the bytes at carriage returns, then searches the lines two by two for a name.
 */
#include "support/plain_winners_reading.h"

#include "common/text_value.h"

namespace ofstats::testing {

std::vector<std::string> WinnersLines(std::string_view bytes) {
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < bytes.size()) {
    const size_t cr = bytes.find('\r', at);
    if (cr == std::string_view::npos) {
      lines.emplace_back(bytes.substr(at));
      break;
    }
    lines.emplace_back(bytes.substr(at, cr - at));
    at = cr + 1;
    // A line feed elsewhere stays in its line: "5\r\nA\nB" gives "5" and "A\nB".
    if (at < bytes.size() && bytes[at] == '\n') ++at;
  }
  return lines;
}

float PlainRankOf(const std::vector<std::string>& lines, std::string_view name) {
  // Written as i + 1 because size() - 1 would wrap round for an empty list.
  for (size_t i = 0; i + 1 < lines.size(); i += 2) {
    if (lines[i + 1] == name) return TextValue(lines[i]);
  }
  return 0;
}

}  // namespace ofstats::testing
