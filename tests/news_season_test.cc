// The news over a board's season, run by run: every game event and every
// change that matters in the Players table told, nothing that did not
// happen, no noise; and the feed's ids, unique across runs and boards
// whatever the clock says.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "support/fake_clock.h"
#include "support/game_file_builder.h"
#include "support/memory_directory.h"
#include "support/whole_run.h"

namespace ofstats {
namespace {

using testing::Board;
using testing::FakeClock;
using testing::GameFileBuilder;
using testing::MemoryDirectory;
using testing::RunRecord;

// A game of state `code`: each player is a name and whether they still
// hold armies; the living share the 42 countries in turn, 5 armies each.
std::string Game(const std::vector<std::pair<std::string, bool>>& players,
                 const std::string& code) {
  GameFileBuilder game;
  game.code = code;
  game.commandSets = "2";
  std::vector<int> living;
  for (int s = 1; s <= 6; ++s) {
    const bool taken = s <= static_cast<int>(players.size());
    game.Slot(s) = {taken ? players[s - 1].first : "NONE", "T", "15000", {"1", "2", "3"}};
    if (taken && players[s - 1].second) living.push_back(s);
  }
  for (int k = 1; k <= 42 && !living.empty(); ++k)
    game.Own(k, "5", std::to_string(living[(k - 1) % living.size()]));
  return game.Bytes();
}

std::string FileOf(int game) {
  return "ORB" + std::string(game < 10 ? "0" : "") + std::to_string(game) + ".DAT";
}

// Ranks that fix the Players table's order: the earlier a name stands
// here, the higher its rank.
std::string Winners(const std::vector<std::string>& names) {
  std::string text;
  for (size_t i = 0; i < names.size(); ++i)
    text += std::to_string(names.size() - i) + "\r\n" + names[i] + "\r\n";
  return text;
}

struct Season {
  MemoryDirectory dir;
  int day = 0;

  Season() { dir.Files["ORB.EXE"] = ""; }

  // A run on the next day; returns its news as the data tells it.
  std::vector<std::string> Run(std::vector<std::string> extra = {}) {
    ++day;
    std::vector<std::string> arguments = {"quiet",     "--history", "runs.json", "--json",
                                          "data.json", "--news",    "NEWS.TXT"};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    FakeClock clock(1, day, 2027, 4 * 3600);
    const RunRecord run = testing::RunWhole(dir, arguments, clock);
    EXPECT_EQ(run.Status, 0) << run.Errors;
    for (const auto& [name, bytes] : dir.Replaced) dir.Files[name] = bytes;
    const nlohmann::json data = nlohmann::json::parse(dir.Files["data.json"]);
    return data["history"]["news"].get<std::vector<std::string>>();
  }
};

using Told = std::vector<std::string>;

TEST(NewsSeasonTest, EveryStepTellsWhatHappenedAndNothingElse) {
  Season season;
  auto& files = season.dir.Files;
  files["WINNERS.ORB"] = Winners(
      {"Ann", "Bob", "Cy", "Dee", "Eve", "Fay", "Gus", "Hal", "Ivy", "Jo", "Kit", "Lou", "Max"});
  files[FileOf(1)] = Game({{"Ann", false}, {"Bob", false}}, "36");
  files[FileOf(2)] = Game({{"Cy", true}, {"Dee", true}, {"Eve", true}}, "1");
  EXPECT_EQ(season.Run(), Told{});
  EXPECT_NE(files["NEWS.TXT"].find("The history begins with this run"), std::string::npos);

  files[FileOf(1)] = Game({{"Ann", false}, {"Bob", false}, {"Fay", false}}, "36");
  EXPECT_EQ(season.Run(),
            (Told{"Fay joined game 1.", "Fay is new in the Players table, at place 6."}));

  // The join that fills the game starts it.
  files[FileOf(1)] = Game({{"Ann", true}, {"Bob", true}, {"Fay", true}, {"Gus", true}}, "1");
  EXPECT_EQ(season.Run(), (Told{"Game 1 started.", "Gus joined game 1.",
                                "Gus is new in the Players table, at place 7."}));

  files[FileOf(2)] = Game({{"Cy", true}, {"Dee", true}, {"Eve", false}}, "1");
  EXPECT_EQ(season.Run(), (Told{"Eve was eliminated from game 2."}));

  files[FileOf(2)] = Game({{"Cy", true}, {"Dee", false}, {"Eve", false}}, "2");
  EXPECT_EQ(season.Run(), (Told{"Game 2 finished: Cy won.", "Dee was eliminated from game 2."}));

  // The finished game's file holds a new game: its players are gone from
  // the Players table, and the others rise.
  files[FileOf(2)] = Game({{"Hal", false}}, "36");
  EXPECT_EQ(season.Run(), (Told{"Game 2 opened.", "Hal is new in the Players table, at place 5.",
                                "Cy is no longer in the Players table (was at place 3).",
                                "Dee is no longer in the Players table (was at place 4).",
                                "Eve is no longer in the Players table (was at place 5).",
                                "Biggest climb: Fay, up 3 to place 3."}));

  // A new file of a game already under way.
  files[FileOf(3)] = Game({{"Ivy", true}, {"Jo", true}}, "1");
  EXPECT_EQ(season.Run(), (Told{"Game 3 opened.", "Game 3 started.",
                                "Ivy is new in the Players table, at place 6.",
                                "Jo is new in the Players table, at place 7."}));

  // Cy comes back: back, not new, and the players below move down.
  files[FileOf(2)] = Game({{"Hal", false}, {"Cy", false}}, "36");
  EXPECT_EQ(season.Run(), (Told{"Cy joined game 2.", "Cy is back in the Players table, at place 3.",
                                "Biggest fall: Fay, down 1 to place 4."}));

  files.erase(FileOf(3));
  EXPECT_EQ(season.Run(), (Told{"The file of game 3 is gone.",
                                "Ivy is no longer in the Players table (was at place 7).",
                                "Jo is no longer in the Players table (was at place 8)."}));

  // A hidden game's three eliminations read alike and are told once.
  files[FileOf(4)] = Game({{"Kit", true}, {"Lou", true}, {"Max", true}, {"Ivy", true}}, "101");
  season.Run();
  files[FileOf(4)] = Game({{"Kit", true}, {"Lou", false}, {"Max", false}, {"Ivy", false}}, "101");
  EXPECT_EQ(season.Run(), (Told{"3 players were eliminated from game 4."}));

  // The game in game 1's file is finished and replaced by another,
  // finished with another winner.
  files[FileOf(1)] = Game({{"Ann", true}, {"Bob", false}, {"Fay", false}, {"Gus", false}}, "2");
  season.Run();
  files[FileOf(1)] = Game({{"Ann", false}, {"Bob", true}, {"Fay", false}, {"Gus", false}}, "2");
  EXPECT_EQ(season.Run(), (Told{"Game 1 opened.", "Game 1 finished: Bob won."}));

  EXPECT_EQ(season.Run(), Told{});
  EXPECT_NE(files["NEWS.TXT"].find("No change."), std::string::npos);
}

TEST(NewsSeasonTest, AClimbOfThirtyPlacesAmongThreeHundredPlayersIsOneLine) {
  Season season;
  auto& files = season.dir.Files;
  std::vector<std::string> names;
  for (int game = 1; game <= 50; ++game) {
    std::vector<std::pair<std::string, bool>> players;
    for (int slot = 1; slot <= 6; ++slot) {
      names.push_back("P" + std::to_string(game * 10 + slot));
      players.emplace_back(names.back(), true);
    }
    files[FileOf(game)] = Game(players, "1");
  }
  files["WINNERS.ORB"] = Winners(names);
  season.Run();
  // The player at place 270 takes place 240 with a rank between those of
  // places 239 and 240: 30 players move down a place without a change of
  // their own.
  std::string ranks = Winners(names);
  const std::string climber = names[269];
  const size_t at = ranks.find("\r\n" + climber + "\r\n");
  const size_t line = ranks.rfind("\r\n", at - 1) + 2;
  ranks.replace(line, at - line, "61.5");
  files["WINNERS.ORB"] = ranks;
  EXPECT_EQ(season.Run(), (Told{climber + "'s rank went from 31 to 61.5.",
                                "Biggest climb: " + climber +
                                    ", up 30 to place 240. Biggest fall: " + names[239] +
                                    ", down 1 to place 241."}));
}

// Every entry id of the feed after each run.
std::vector<std::string> EntryIds(const std::string& feed) {
  std::vector<std::string> ids;
  for (size_t at = 0; (at = feed.find("<entry>\n    <id>", at)) != std::string::npos;) {
    at += 16;
    ids.push_back(feed.substr(at, feed.find("</id>", at) - at));
  }
  return ids;
}

TEST(NewsSeasonTest, NoIdIsGivenTwiceWhateverTheClockSays) {
  MemoryDirectory dir;
  dir.Files["ORB.EXE"] = "";
  dir.Files["WINNERS.ORB"] = Winners({"Ann", "Bob", "Cy", "Dee", "Eve", "Fay"});
  const std::vector<std::string> arguments = {"--history", "runs.json", "--feed",
                                              "feed.atom", "--news",    "NEWS.TXT"};
  // Two runs in one second, a clock set back a day, and forward again.
  const std::vector<std::pair<int, double>> clock = {
      {10, 4 * 3600}, {11, 4 * 3600}, {11, 4 * 3600 + 0.5}, {10, 5 * 3600}, {12, 4 * 3600}};
  std::set<std::string> seen;
  std::vector<std::string> lastIds;
  for (size_t run = 0; run < clock.size(); ++run) {
    std::vector<std::pair<std::string, bool>> players;
    for (size_t p = 0; p <= run && p < 6; ++p)
      players.emplace_back(std::string(1, static_cast<char>('A' + p)) + "x", false);
    dir.Files[FileOf(1)] = Game(players, "36");
    FakeClock at(1, clock[run].first, 2027, clock[run].second);
    const RunRecord record = testing::RunWhole(dir, arguments, at);
    ASSERT_EQ(record.Status, 0) << record.Errors;
    for (const auto& [name, bytes] : dir.Replaced) dir.Files[name] = bytes;
    const bool setBack = run == 3;
    EXPECT_EQ(record.Output.find("The clock reads earlier than at the run of 01-11-2027") !=
                  std::string::npos,
              setBack)
        << record.Output;
    EXPECT_EQ(dir.Files["NEWS.TXT"].find("The clock reads earlier") != std::string::npos, setBack);
    const std::vector<std::string> ids = EntryIds(dir.Files["feed.atom"]);
    ASSERT_EQ(ids.size(), run);
    // The newest first, the earlier ones as they were.
    if (run > 0) {
      EXPECT_EQ(ids.front(), "tag:of-stats.invalid,2026:00000000-0000-4000-8000-000000000000/run/" +
                                 std::to_string(run + 1));
      EXPECT_EQ(std::vector<std::string>(ids.begin() + 1, ids.end()), lastIds);
      EXPECT_TRUE(seen.insert(ids.front()).second) << ids.front();
    }
    lastIds = ids;
  }
}

TEST(NewsSeasonTest, TwoBoardsBegunInTheSameSecondShareNoId) {
  std::vector<std::string> feeds;
  for (const char* identity :
       {"3d8f0c52-9a4b-4e1f-8a77-0f3c2b1a9e01", "b7e1a2c4-5d6f-4a8b-9c0d-1e2f3a4b5c6d"}) {
    MemoryDirectory dir;
    dir.Files["ORB.EXE"] = "";
    dir.Files[FileOf(1)] = Game({{"Ann", false}}, "36");
    const std::vector<std::string> arguments = {"quiet", "--history", "runs.json", "--feed",
                                                "feed.atom"};
    for (int run = 0; run < 2; ++run) {
      FakeClock clock(1, 10, 2027, 4 * 3600);
      ASSERT_EQ(testing::RunWholeOnBoard(dir, arguments, clock, Board{"/orbis", identity}).Status,
                0);
      for (const auto& [name, bytes] : dir.Replaced) dir.Files[name] = bytes;
      dir.Files[FileOf(1)] = Game({{"Ann", false}, {"Bob", false}}, "36");
    }
    feeds.push_back(dir.Files["feed.atom"]);
  }
  const std::vector<std::string> first = EntryIds(feeds[0]);
  const std::vector<std::string> second = EntryIds(feeds[1]);
  ASSERT_EQ(first.size(), 1u);
  ASSERT_EQ(second.size(), 1u);
  EXPECT_NE(first[0], second[0]);
  EXPECT_NE(feeds[0].find("<id>urn:uuid:3d8f0c52-9a4b-4e1f-8a77-0f3c2b1a9e01</id>"),
            std::string::npos);
  EXPECT_NE(feeds[1].find("<id>urn:uuid:b7e1a2c4-5d6f-4a8b-9c0d-1e2f3a4b5c6d</id>"),
            std::string::npos);
}

TEST(NewsSeasonTest, AHistoryOfAnotherGameDirectoryStopsTheRunAndReplacesNothing) {
  MemoryDirectory dir;
  dir.Files["ORB.EXE"] = "";
  dir.Files[FileOf(1)] = Game({{"Ann", false}}, "36");
  const std::vector<std::string> arguments = {"quiet", "--history", "../shared.json"};
  FakeClock clock(1, 10, 2027, 4 * 3600);
  ASSERT_EQ(testing::RunWholeOnBoard(dir, arguments, clock, Board{"/games/one"}).Status, 0);
  for (const auto& [name, bytes] : dir.Replaced) dir.Files[name] = bytes;
  const std::string history = dir.Files["../shared.json"];
  dir.Report = "earlier report";
  const RunRecord run = testing::RunWholeOnBoard(dir, arguments, clock, Board{"/games/two"});
  EXPECT_EQ(run.Status, 1);
  EXPECT_NE(run.Errors.find("The history ../shared.json was begun in the game directory "
                            "/games/one, not in /games/two"),
            std::string::npos)
      << run.Errors;
  EXPECT_EQ(dir.Report, "earlier report");
  EXPECT_EQ(dir.Replaced["../shared.json"], history);
}

}  // namespace
}  // namespace ofstats
