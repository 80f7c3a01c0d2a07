#include "publish/news_ansi.h"

#include <string_view>
#include <vector>

#include "common/cp437.h"
#include "publish/bulletin_lines.h"
#include "publish/sauce_record.h"

namespace ofstats {

namespace {

// Select Graphic Rendition: each colour sets its intensity as well as its
// hue (a bright one "1", a normal one "0", which resets first), so that
// each colour reads the same whatever stood before it.
constexpr std::string_view kFrameColour = "\x1B[1;34m";     // bright blue
constexpr std::string_view kHeadingColour = "\x1B[1;37m";   // bright white
constexpr std::string_view kTextColour = "\x1B[0;37m";      // light grey
constexpr std::string_view kNoticeColour = "\x1B[1;31m";    // bright red
constexpr std::string_view kGameColour = "\x1B[1;32m";      // bright green
constexpr std::string_view kPlayersColour = "\x1B[1;33m";   // bright yellow
constexpr std::string_view kMovementColour = "\x1B[1;36m";  // bright cyan
// Ends every line: the display's own colours again.
constexpr std::string_view kLineEnd = "\x1B[0m\r\n";

std::string_view ColourOf(BulletinLineKind kind) {
  switch (kind) {
    case BulletinLineKind::Heading:
      return kHeadingColour;
    case BulletinLineKind::Text:
      return kTextColour;
    case BulletinLineKind::ClockBehind:
      return kNoticeColour;
    case BulletinLineKind::Game:
      return kGameColour;
    case BulletinLineKind::PlayersTable:
      return kPlayersColour;
    case BulletinLineKind::Movement:
      return kMovementColour;
  }
  return kTextColour;
}

// The run's date, mm-dd-yyyy, as CCYYMMDD.
std::string SauceDate(const std::string& dateText) {
  if (dateText.size() != 10) return "00000000";
  return dateText.substr(6, 4) + dateText.substr(0, 2) + dateText.substr(3, 2);
}

}  // namespace

std::string NewsAnsiBulletin(const RunNews& news, const ClockReading& generated) {
  const std::vector<BulletinLine> lines = BulletinLines(news, generated);
  std::string bulletin = std::string(kFrameColour) + BulletinTop() + std::string(kLineEnd);
  for (const BulletinLine& line : lines) {
    bulletin += std::string(kFrameColour) + box::kDoubleVertical;
    // A blank line inside needs no colour of its own.
    if (!line.Text.empty()) bulletin += ColourOf(line.Kind);
    bulletin += BulletinInsideText(line);
    if (!line.Text.empty()) bulletin += kFrameColour;
    bulletin += box::kDoubleVertical + std::string(kLineEnd);
  }
  bulletin += std::string(kFrameColour) + BulletinBottom() + std::string(kLineEnd);
  const SauceDescription description{.Title = "OF-STATS news",
                                     .Author = "OF-STATS",
                                     .Group = "",
                                     .Date = SauceDate(generated.DateText),
                                     .FileSize = bulletin.size(),
                                     .Columns = 80,
                                     .Lines = lines.size() + 2};
  return bulletin + kSauceEndOfFile + SauceRecord(description);
}

}  // namespace ofstats
