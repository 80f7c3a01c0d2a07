// The bulletin's layout, shared by the news bulletin and the colour
// bulletin: the lines inside its double frame and what each tells, so that
// the two are one layout drawn two ways.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "common/clock.h"
#include "history/run_news.h"

namespace ofstats {

// The frame's inside: a blank, a line's text, a blank; with the frame on
// both sides a line is 79 characters.
inline constexpr size_t kBulletinInside = 77;
inline constexpr size_t kBulletinTextWidth = kBulletinInside - 2;

// What a line inside the frame tells.
enum class BulletinLineKind {
  Heading,       // "OF-STATS news of ..."
  Text,          // "What changed since ...", "No change.", the first run's words, a blank line
  ClockBehind,   // the run's clock reads earlier than at the run before
  Game,          // a game's change
  PlayersTable,  // a change in the Players table
  Movement,      // the biggest climb and fall
};

struct BulletinLine {
  std::string Text;  // code page 437, at most kBulletinTextWidth characters
  BulletinLineKind Kind = BulletinLineKind::Text;
};

// The lines inside the frame: the heading with the run's date and time,
// what the news is measured against (or that the history begins), a blank
// line, then each of the run's news lines after a bullet ("■ "), a long
// one wrapped at its blanks (a word longer than a line cut where the line
// ends) with its later lines indented by two blanks. A character that code
// page 437 lacks is "?".
std::vector<BulletinLine> BulletinLines(const RunNews& news, const ClockReading& generated);

// The frame's top and bottom lines, 79 characters, without a line end.
std::string BulletinTop();
std::string BulletinBottom();

// The inside of the frame on `line`'s row: a blank, its text, blanks to
// kBulletinInside characters.
std::string BulletinInsideText(const BulletinLine& line);

}  // namespace ofstats
