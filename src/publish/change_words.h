// A run's news in words, as the page, the feed and the bulletin tell it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "history/run_changes.h"

namespace ofstats {

// One sentence in UTF-8, names as the change holds them: "Ann joined game
// 5.", "Game 7 finished: Ann won.", "Biggest climb: Bob, up 2 to place 3.".
std::string ChangeWords(const Change& change);

// The lines that tell `changes`, in their order: changes that read alike
// told once, with their count ("3 players were eliminated from game 20."),
// and the biggest climb and the biggest fall in one line.
std::vector<std::string> NewsLines(const std::vector<Change>& changes);

// What a line of the news tells of.
enum class NewsTopic {
  Game,          // a game's change: opened, joined, started, finished, eliminated, gone
  PlayersTable,  // the Players table's: first place, ranks, the top ten, new, back, gone
  Movement,      // the biggest climb and fall (and a move histories of an earlier format told)
};

struct NewsLine {
  std::string Words;
  NewsTopic Topic = NewsTopic::Game;
};

// The lines of NewsLines(changes), each with what it tells of.
std::vector<NewsLine> TopicNewsLines(const std::vector<Change>& changes);

// A count and its noun, agreeing in number: "1 run", "2 runs".
std::string CountWords(size_t count, std::string_view one, std::string_view many);

// What a run says when its clock reads earlier than at the run before,
// whose time (ISO 8601) is `earlier`.
std::string ClockBehindWords(const std::string& earlier);

// A run's time (ISO 8601, "2026-12-24T04:30:00+01:00") as the report writes
// a date and time: "12-24-2026 at 04:30:00"; any other text as it is.
std::string RunTimeWords(const std::string& isoTime);

}  // namespace ofstats
