#include "support/changes.h"

namespace ofstats::testing {

Change Moved(const char* name, size_t before, size_t now, float rankBefore, float rankNow) {
  Change change;
  change.Kind = ChangeKind::PlayerMoved;
  change.Player = name;
  change.PlaceBefore = before;
  change.PlaceNow = now;
  change.RankBefore = rankBefore;
  change.RankNow = rankNow;
  return change;
}

}  // namespace ofstats::testing
