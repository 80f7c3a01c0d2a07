#include "publish/news_bulletin.h"

#include <vector>

#include "common/cp437.h"
#include "publish/change_words.h"

namespace ofstats {

namespace {

// The frame's inside: a blank, the text, a blank.
constexpr size_t kInside = 77;
constexpr size_t kTextWidth = kInside - 2;
constexpr char kBullet = '\xFE';  // ■

// The text cut into lines of at most `width` characters at its blanks (a
// word longer than a line cut where the line ends); the lines after the
// first start with `indent`.
std::vector<std::string> Wrapped(const std::string& text, size_t width, const std::string& indent) {
  std::vector<std::string> lines;
  std::string line;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    std::string word = text.substr(start, end - start);
    start = end + 1;
    for (;;) {
      const bool fresh = line.empty() || line == indent;
      const size_t used = line.size() + (fresh ? 0 : 1);
      const size_t room = used >= width ? 0 : width - used;
      if (word.size() <= room) {
        if (!fresh) line += ' ';
        line += word;
        break;
      }
      // A word longer than any line fills what is left of this one.
      if (word.size() > width - indent.size() && room > 0) {
        if (!fresh) line += ' ';
        line += word.substr(0, room);
        word.erase(0, room);
      }
      lines.push_back(line);
      line = indent;
    }
  }
  if (!line.empty() && line != indent) lines.push_back(line);
  return lines;
}

std::string FramedLine(const std::string& text) {
  return box::kDoubleVertical + (" " + text + std::string(kTextWidth - text.size(), ' ') + " ") +
         box::kDoubleVertical + "\r\n";
}

}  // namespace

std::string NewsBulletin(const RunNews& news, const ClockReading& generated) {
  std::vector<std::string> lines;
  auto add = [&lines](const std::string& text, const std::string& indent) {
    for (std::string& line : Wrapped(text, kTextWidth, indent)) lines.push_back(std::move(line));
  };
  add("OF-STATS news of " + generated.DateText + " at " + generated.TimeText, "");
  if (!news.LastRunTime) {
    add("The history begins with this run: no change to tell yet.", "");
  } else {
    add(Utf8ToCp437("What changed since " + RunTimeWords(*news.LastRunTime) + ":"), "");
    if (news.ClockBehind) add(Utf8ToCp437(ClockBehindWords(*news.LastRunTime)), "");
    lines.emplace_back();
    if (news.Latest == nullptr) lines.emplace_back("No change.");
  }
  if (news.Latest != nullptr) {
    for (const std::string& line : NewsLines(news.Latest->Changes)) {
      add(std::string(1, kBullet) + " " + Utf8ToCp437(line), "  ");
    }
  }
  std::string bulletin =
      box::kDoubleTopLeft + Repeat(box::kDouble, kInside) + box::kDoubleTopRight + "\r\n";
  for (const std::string& line : lines) bulletin += FramedLine(line);
  return bulletin + box::kDoubleBottomLeft + Repeat(box::kDouble, kInside) +
         box::kDoubleBottomRight + "\r\n";
}

}  // namespace ofstats
