#include "publish/news_bulletin.h"

#include <map>
#include <vector>

#include "common/cp437.h"
#include "publish/change_words.h"

namespace ofstats {

namespace {

// The frame's inside: a blank, the text, a blank.
constexpr size_t kInside = 77;
constexpr size_t kTextWidth = kInside - 2;
constexpr char kBullet = '\xFE';  // ■

// The UTF-8 text in code page 437: each character as its byte, any that
// code page 437 lacks (and every control character) as "?".
std::string Utf8ToCp437(const std::string& text) {
  static const std::map<std::string, char> kLetters = [] {
    std::map<std::string, char> letters;
    for (int byte = 128; byte < 256; ++byte) {
      letters.emplace(Cp437ToUtf8(std::string(1, static_cast<char>(byte))),
                      static_cast<char>(byte));
    }
    return letters;
  }();
  std::string out;
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    size_t length = 1;
    if (lead >= 0xF0) {
      length = 4;
    } else if (lead >= 0xE0) {
      length = 3;
    } else if (lead >= 0xC0) {
      length = 2;
    }
    if (lead < 0x80) {
      out += lead < 0x20 || lead == 0x7F ? '?' : static_cast<char>(lead);
    } else {
      const auto found = kLetters.find(text.substr(i, length));
      out += found == kLetters.end() ? '?' : found->second;
    }
    i += length;
  }
  return out;
}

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
    lines.emplace_back();
    if (news.Latest.empty()) lines.emplace_back("No change.");
  }
  for (const RecordedChange& change : news.Latest) {
    add(std::string(1, kBullet) + " " + Utf8ToCp437(ChangeWords(change.What)), "  ");
  }
  std::string bulletin =
      box::kDoubleTopLeft + Repeat(box::kDouble, kInside) + box::kDoubleTopRight + "\r\n";
  for (const std::string& line : lines) bulletin += FramedLine(line);
  return bulletin + box::kDoubleBottomLeft + Repeat(box::kDouble, kInside) +
         box::kDoubleBottomRight + "\r\n";
}

}  // namespace ofstats
