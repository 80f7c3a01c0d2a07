#include "publish/news_bulletin.h"

#include "common/cp437.h"
#include "publish/bulletin_lines.h"

namespace ofstats {

std::string NewsBulletin(const RunNews& news, const ClockReading& generated) {
  std::string bulletin = BulletinTop() + "\r\n";
  for (const BulletinLine& line : BulletinLines(news, generated)) {
    bulletin += box::kDoubleVertical + BulletinInsideText(line) + box::kDoubleVertical + "\r\n";
  }
  return bulletin + BulletinBottom() + "\r\n";
}

}  // namespace ofstats
