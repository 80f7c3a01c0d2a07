#include "publish/change_words.h"

#include <cmath>
#include <unordered_map>
#include <utility>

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

// The words of a move that histories of an earlier format told.
std::string Moved(const Change& change, const std::string& name) {
  const bool rankMoved = RankWords(change.RankBefore) != RankWords(change.RankNow);
  const std::string rank =
      "rank " + RankWords(change.RankBefore) + " to " + RankWords(change.RankNow);
  if (change.PlaceNow == change.PlaceBefore) return name + "'s " + rank + ".";
  const char* way = change.PlaceNow < change.PlaceBefore ? " moved up from " : " moved down from ";
  return name + way + PlaceWords(change.PlaceBefore) + " to " + PlaceWords(change.PlaceNow) +
         (rankMoved ? " (" + rank + ")." : ".");
}

// The words of `count` changes that read alike.
std::string CountedWords(const Change& change, size_t count) {
  const std::string players = CountWords(count, "player", "players");
  if (change.Kind == ChangeKind::PlayerJoined)
    return players + " joined " + GameWords(change) + ".";
  if (change.Kind == ChangeKind::PlayerEliminated)
    return players + " were eliminated from " + GameWords(change) + ".";
  return ChangeWords(change) + " (" + CountWords(count, "time", "times") + ")";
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
    case ChangeKind::FirstPlace:
      if (change.Winners.empty()) return someone + " took first place.";
      return someone + " took first place from " + change.Winners.front() + ".";
    case ChangeKind::RankChanged:
      return someone + "'s rank went from " + RankWords(change.RankBefore) + " to " +
             RankWords(change.RankNow) + ".";
    case ChangeKind::EnteredTopTen:
      return someone + " entered the top ten, at " + PlaceWords(change.PlaceNow) + ".";
    case ChangeKind::LeftTopTen:
      return someone + " left the top ten, now at " + PlaceWords(change.PlaceNow) + ".";
    case ChangeKind::PlayerNew:
      return someone + " is new in the Players table, at " + PlaceWords(change.PlaceNow) + ".";
    case ChangeKind::PlayerBack:
      return someone + " is back in the Players table, at " + PlaceWords(change.PlaceNow) + ".";
    case ChangeKind::PlayerGone:
      return someone + " is no longer in the Players table (was at " +
             PlaceWords(change.PlaceBefore) + ").";
    case ChangeKind::BiggestClimb:
      return "Biggest climb: " + someone + ", up " +
             std::to_string(change.PlaceBefore - change.PlaceNow) + " to " +
             PlaceWords(change.PlaceNow) + ".";
    case ChangeKind::BiggestFall:
      return "Biggest fall: " + someone + ", down " +
             std::to_string(change.PlaceNow - change.PlaceBefore) + " to " +
             PlaceWords(change.PlaceNow) + ".";
    case ChangeKind::PlayerMoved:
      return Moved(change, someone);
  }
  return {};
}

namespace {

// What a line that begins with a change of `kind` tells of.
NewsTopic TopicOf(ChangeKind kind) {
  switch (kind) {
    case ChangeKind::GameOpened:
    case ChangeKind::PlayerJoined:
    case ChangeKind::GameStarted:
    case ChangeKind::GameFinished:
    case ChangeKind::PlayerEliminated:
    case ChangeKind::GameGone:
      return NewsTopic::Game;
    case ChangeKind::FirstPlace:
    case ChangeKind::RankChanged:
    case ChangeKind::EnteredTopTen:
    case ChangeKind::LeftTopTen:
    case ChangeKind::PlayerNew:
    case ChangeKind::PlayerBack:
    case ChangeKind::PlayerGone:
      return NewsTopic::PlayersTable;
    case ChangeKind::BiggestClimb:
    case ChangeKind::BiggestFall:
    case ChangeKind::PlayerMoved:
      return NewsTopic::Movement;
  }
  return NewsTopic::Game;
}

}  // namespace

std::vector<std::string> NewsLines(const std::vector<Change>& changes) {
  std::vector<std::string> lines;
  for (NewsLine& line : TopicNewsLines(changes)) lines.push_back(std::move(line.Words));
  return lines;
}

std::vector<NewsLine> TopicNewsLines(const std::vector<Change>& changes) {
  // Each words told once: the first change that reads so, and how many do,
  // found by the words at once.
  struct Told {
    std::string Words;
    const Change* First;
    size_t Count;
  };
  std::vector<Told> told;
  told.reserve(changes.size());
  std::unordered_map<std::string, size_t> toldAt;
  toldAt.reserve(changes.size());
  for (const Change& change : changes) {
    std::string words = ChangeWords(change);
    const auto [at, added] = toldAt.try_emplace(words, told.size());
    if (added) {
      told.push_back({std::move(words), &change, 1});
    } else {
      ++told[at->second].Count;
    }
  }
  std::vector<NewsLine> lines;
  lines.reserve(told.size());
  for (const Told& each : told) {
    const bool fall = each.First->Kind == ChangeKind::BiggestFall;
    if (fall && !lines.empty() && lines.back().Words.starts_with("Biggest climb:")) {
      lines.back().Words += " " + each.Words;
      continue;
    }
    lines.push_back({each.Count == 1 ? each.Words : CountedWords(*each.First, each.Count),
                     TopicOf(each.First->Kind)});
  }
  return lines;
}

std::string CountWords(size_t count, std::string_view one, std::string_view many) {
  return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

std::string ClockBehindWords(const std::string& earlier) {
  return "The clock reads earlier than at the run of " + RunTimeWords(earlier) +
         "; this run's news comes after that run's.";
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
