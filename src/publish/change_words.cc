#include "publish/change_words.h"

#include <cmath>

#include "common/number_text.h"

namespace ofstats {

namespace {

std::string GameWords(const Change& change) { return "game " + std::to_string(change.Game); }

std::string PlaceWords(size_t place) { return "place " + std::to_string(place); }

std::string RankWords(float rank) { return std::isfinite(rank) ? NumberText(rank) : "none"; }

// "Ann", "Ann and Bob", "Ann, Bob and Cy".
std::string NameList(const std::vector<std::string>& names) {
  std::string words;
  for (size_t i = 0; i < names.size(); ++i) {
    if (i > 0) words += i + 1 == names.size() ? " and " : ", ";
    words += names[i];
  }
  return words;
}

std::string Finished(const Change& change) {
  std::string words = "Game " + std::to_string(change.Game) + " finished";
  if (change.Winners.empty()) return words + ".";
  if (change.Team) return words + ": the team of " + NameList(change.Winners) + " won.";
  return words + ": " + NameList(change.Winners) + " won.";
}

std::string Moved(const Change& change, const std::string& name) {
  const bool rankMoved = RankWords(change.RankBefore) != RankWords(change.RankNow);
  const std::string rank =
      "rank " + RankWords(change.RankBefore) + " to " + RankWords(change.RankNow);
  if (change.PlaceNow == change.PlaceBefore) return name + "'s " + rank + ".";
  const char* way = change.PlaceNow < change.PlaceBefore ? " moved up from " : " moved down from ";
  return name + way + PlaceWords(change.PlaceBefore) + " to " + PlaceWords(change.PlaceNow) +
         (rankMoved ? " (" + rank + ")." : ".");
}

}  // namespace

std::string ChangeWords(const Change& change) {
  const std::string someone = change.Player ? *change.Player : "A player";
  switch (change.Kind) {
    case ChangeKind::GameOpened:
      return "Game " + std::to_string(change.Game) + " opened.";
    case ChangeKind::PlayerJoined:
      return someone + " joined " + GameWords(change) + ".";
    case ChangeKind::GameStarted:
      return "Game " + std::to_string(change.Game) + " started.";
    case ChangeKind::GameFinished:
      return Finished(change);
    case ChangeKind::PlayerEliminated:
      return someone + " was eliminated from " + GameWords(change) + ".";
    case ChangeKind::GameGone:
      return "The file of " + GameWords(change) + " is gone.";
    case ChangeKind::PlayerMoved:
      return Moved(change, someone);
    case ChangeKind::PlayerNew:
      return someone + " is new in the Players table, at " + PlaceWords(change.PlaceNow) + ".";
    case ChangeKind::PlayerGone:
      return someone + " is no longer in the Players table (was at " +
             PlaceWords(change.PlaceBefore) + ").";
  }
  return {};
}

std::string RunTimeWords(const std::string& isoTime) {
  // yyyy-mm-ddThh:mm:ss, then the offset.
  const bool iso = isoTime.size() >= 19 && isoTime[4] == '-' && isoTime[7] == '-' &&
                   isoTime[10] == 'T' && isoTime[13] == ':' && isoTime[16] == ':';
  if (!iso) return isoTime;
  return isoTime.substr(5, 2) + "-" + isoTime.substr(8, 2) + "-" + isoTime.substr(0, 4) + " at " +
         isoTime.substr(11, 8);
}

}  // namespace ofstats
