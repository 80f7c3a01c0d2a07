#include "publish/bulletin_lines.h"

#include <utility>

#include "common/cp437.h"
#include "publish/change_words.h"

namespace ofstats {

namespace {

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

BulletinLineKind LineKindOf(NewsTopic topic) {
  switch (topic) {
    case NewsTopic::Game:
      return BulletinLineKind::Game;
    case NewsTopic::PlayersTable:
      return BulletinLineKind::PlayersTable;
    case NewsTopic::Movement:
      return BulletinLineKind::Movement;
  }
  return BulletinLineKind::Text;
}

}  // namespace

std::vector<BulletinLine> BulletinLines(const RunNews& news, const ClockReading& generated) {
  std::vector<BulletinLine> lines;
  auto add = [&lines](const std::string& text, BulletinLineKind kind, const std::string& indent) {
    for (std::string& line : Wrapped(text, kBulletinTextWidth, indent)) {
      lines.push_back({std::move(line), kind});
    }
  };
  add("OF-STATS news of " + generated.DateText + " at " + generated.TimeText,
      BulletinLineKind::Heading, "");
  if (!news.LastRunTime) {
    add("The history begins with this run: no change to tell yet.", BulletinLineKind::Text, "");
  } else {
    add(Utf8ToCp437("What changed since " + RunTimeWords(*news.LastRunTime) + ":"),
        BulletinLineKind::Text, "");
    if (news.ClockBehind) {
      add(Utf8ToCp437(ClockBehindWords(*news.LastRunTime)), BulletinLineKind::ClockBehind, "");
    }
    lines.emplace_back();
    if (news.Latest == nullptr) lines.push_back({"No change.", BulletinLineKind::Text});
  }
  if (news.Latest != nullptr) {
    for (const NewsLine& line : TopicNewsLines(news.Latest->Changes)) {
      add(std::string(1, kBullet) + " " + Utf8ToCp437(line.Words), LineKindOf(line.Topic), "  ");
    }
  }
  return lines;
}

std::string BulletinTop() {
  return box::kDoubleTopLeft + Repeat(box::kDouble, kBulletinInside) + box::kDoubleTopRight;
}

std::string BulletinBottom() {
  return box::kDoubleBottomLeft + Repeat(box::kDouble, kBulletinInside) + box::kDoubleBottomRight;
}

std::string BulletinInsideText(const BulletinLine& line) {
  return " " + line.Text + std::string(kBulletinTextWidth - line.Text.size(), ' ') + " ";
}

}  // namespace ofstats
