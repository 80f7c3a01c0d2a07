/*
 * Turns typed text into report bytes, splits a report into lines and compares one with a golden
 * file. A character that Cp437 cannot map throws, while a report that is not as expected only adds
 * a test failure, so the test goes on.
 */
#include "support/report_text.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

namespace ofstats::testing {

// The box-drawing characters of the report, typed here as UTF-8 for
// readability and turned into their code page 437 bytes.
std::string Cp437(const std::string& utf8) {
  static const std::map<std::string, char> kBox = {{"═", '\xCD'}, {"╤", '\xD1'}, {"╧", '\xCF'},
                                                   {"─", '\xC4'}, {"┴", '\xC1'}, {"┬", '\xC2'},
                                                   {"┼", '\xC5'}, {"│", '\xB3'}};
  std::string bytes;
  for (size_t i = 0; i < utf8.size();) {
    if (static_cast<unsigned char>(utf8[i]) < 0x80) {
      bytes += utf8[i++];
      continue;
    }
    // Each character of kBox takes three bytes in UTF-8, so three are looked up at once: E2 95 90
    // (═) becomes the single byte CD. Any other sequence is not found and throws.
    auto found = kBox.find(utf8.substr(i, 3));
    if (found == kBox.end()) throw std::runtime_error("no code page 437 byte for " + utf8);
    bytes += found->second;
    i += 3;
  }
  return bytes;
}

// The report's lines, each of which must end with CR LF.
std::vector<std::string> Lines(const std::string& report) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < report.size()) {
    size_t end = report.find("\r\n", start);
    // Text after the last CR LF is left out of the lines returned.
    if (end == std::string::npos) {
      ADD_FAILURE() << "the report does not end with CR LF";
      break;
    }
    std::string line = report.substr(start, end - start);
    EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << "stray line-end byte in " << line;
    lines.push_back(line);
    start = end + 2;
  }
  return lines;
}

void ExpectSameAsFile(const std::string& actual, const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  // A golden file that cannot be opened counts as empty, so any `actual` with bytes in it fails
  // and is written out.
  bytes << in.rdbuf();
  // Without a separator npos + 1 wraps round to 0, which keeps the whole path as the name.
  const std::string name = path.substr(path.find_last_of("/\\") + 1);
  EXPECT_EQ(actual, bytes.str()) << name;
  if (actual != bytes.str()) std::ofstream(name + ".actual", std::ios::binary) << actual;
}

}  // namespace ofstats::testing
