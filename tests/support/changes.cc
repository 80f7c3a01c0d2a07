#include "support/changes.h"

namespace ofstats::testing {

Change Placed(ChangeKind kind, const char* name, size_t before, size_t now, float rankBefore,
              float rankNow) {
  Change change;
  change.Kind = kind;
  change.Player = name;
  change.PlaceBefore = before;
  change.PlaceNow = now;
  change.RankBefore = rankBefore;
  change.RankNow = rankNow;
  return change;
}

Change Moved(const char* name, size_t before, size_t now, float rankBefore, float rankNow) {
  return Placed(ChangeKind::PlayerMoved, name, before, now, rankBefore, rankNow);
}

}  // namespace ofstats::testing
