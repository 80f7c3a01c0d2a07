// Whole runs that keep a history: what changed from run to run, and the
// history, the feed and the bulletin beside the report.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "history/run_history.h"
#include "support/ansi_bulletin.h"
#include "support/fake_clock.h"
#include "support/game_file_builder.h"
#include "support/memory_directory.h"
#include "support/report_text.h"
#include "support/scratch_directory.h"
#include "support/whole_run.h"

namespace ofstats {
namespace {

using testing::FakeClock;
using testing::GameFileBuilder;
using testing::MemoryDirectory;
using testing::RunRecord;
using testing::RunWhole;

// A game of state `code` of these players (at most six): slot `owner`
// owns every country.
std::string GameOf(const std::vector<std::string>& players, const std::string& code,
                   const char* owner = "1") {
  GameFileBuilder game;
  game.code = code;
  game.commandSets = "2";
  for (int s = 1; s <= 6; ++s) {
    const bool taken = s <= static_cast<int>(players.size());
    game.Slot(s) = {taken ? players[s - 1] : "NONE", "T", "15000", {"1", "2", "3"}};
  }
  for (int k = 1; k <= 42; ++k) game.Own(k, "5", owner);
  return game.Bytes();
}

MemoryDirectory GameDirectory() {
  MemoryDirectory dir;
  dir.Files["ORB.EXE"] = "";
  dir.Files["ORB01.DAT"] = GameOf({"Ann", "Bob", "Cy"}, "1");
  dir.Files["ORB02.DAT"] = GameOf({"Dee"}, "36", "0");
  dir.Files["WINNERS.ORB"] = "3\r\nAnn\r\n1\r\nBob\r\n";
  return dir;
}

// Runs with `arguments` at 04:30 on the day `day` of December 2026, and
// keeps what the run put in place as the files the next run reads.
RunRecord RunOnDay(MemoryDirectory& dir, const std::vector<std::string>& arguments, int day) {
  FakeClock clock(12, day, 2026, 4 * 3600 + 30 * 60);
  RunRecord run = RunWhole(dir, arguments, clock);
  for (const auto& [name, bytes] : dir.Replaced) dir.Files[name] = bytes;
  return run;
}

const std::vector<std::string> kWithHistory = {"quiet", "--history", "runs.json"};

TEST(HistoryRunTest, TheFirstRunStartsTheHistoryAndTheReportIsTheSame) {
  MemoryDirectory plain = GameDirectory();
  ASSERT_EQ(RunOnDay(plain, {"quiet"}, 24).Status, 0);
  MemoryDirectory dir = GameDirectory();
  const RunRecord run = RunOnDay(dir, kWithHistory, 24);
  ASSERT_EQ(run.Status, 0) << run.Errors;
  EXPECT_EQ(dir.Report, plain.Report);
  const std::string& history = dir.Replaced["runs.json"];
  EXPECT_EQ(history.rfind("{\"format\":\"OF-STATS history\",\"version\":2,\"identity\":\""
                          "00000000-0000-4000-8000-000000000000\",\"directory\":\"/orbis\",",
                          0),
            0u)
      << history;
  EXPECT_NE(history.find("\"runs\":[[1,\"2026-12-24T04:30:00+00:00\"]]"), std::string::npos);
  EXPECT_NE(history.find("\"news\":[]"), std::string::npos);
}

TEST(HistoryRunTest, TheNextRunRecordsWhatChanged) {
  MemoryDirectory dir = GameDirectory();
  ASSERT_EQ(RunOnDay(dir, kWithHistory, 24).Status, 0);
  dir.Files["ORB02.DAT"] = GameOf({"Dee", "Eve"}, "36", "0");
  dir.Files.erase("ORB01.DAT");
  const RunRecord run = RunOnDay(dir, kWithHistory, 25);
  ASSERT_EQ(run.Status, 0) << run.Errors;
  const std::string& history = dir.Replaced["runs.json"];
  for (const char* expected : {"\"news\":[[2,\"2026-12-25T04:30:00+00:00\",null,null,[[\"game "
                               "gone\",1,false,null,null,[],",
                               "[\"player joined\",2,false,2,\"Eve\",[],",
                               "[\"player gone\",null,false,null,\"Ann\",[],"}) {
    EXPECT_NE(history.find(expected), std::string::npos) << expected;
  }
  // A third run that sees the same adds no change.
  const std::string before = history;
  ASSERT_EQ(RunOnDay(dir, kWithHistory, 26).Status, 0);
  const auto changesOf = [](const std::string& text) { return text.substr(text.find("\"news\"")); };
  EXPECT_EQ(changesOf(dir.Replaced["runs.json"]), changesOf(before));
}

// The same bytes on every system: the history, the feed and the two
// bulletins of a second run, compared with the files made once.
TEST(HistoryRunTest, TheHistoryTheFeedAndTheBulletinsAreTheSameOnEverySystem) {
  const std::vector<std::string> arguments = {"quiet",    "--history",   "runs.json",
                                              "--feed",   "news.atom",   "--news",
                                              "NEWS.TXT", "--news-ansi", "NEWS.ANS"};
  MemoryDirectory dir = GameDirectory();
  ASSERT_EQ(RunOnDay(dir, arguments, 24).Status, 0);
  dir.Files["ORB02.DAT"] = GameOf({"Dee", "Eve"}, "36", "0");
  dir.Files["ORB03.DAT"] = GameOf({"Fay"}, "0", "0");
  dir.Files["WINNERS.ORB"] = "3\r\nBob\r\n1.5\r\nAnn\r\n";
  ASSERT_EQ(RunOnDay(dir, arguments, 25).Status, 0);
  for (const auto& [output, golden] :
       {std::pair<std::string, std::string>{"runs.json", "run-history.json"},
        {"news.atom", "run-feed.atom"},
        {"NEWS.TXT", "run-news.txt"},
        {"NEWS.ANS", "run-news.ans"}}) {
    testing::ExpectSameAsFile(dir.Replaced[output],
                              std::string(OF_STATS_SOURCE_DIR) + "/tests/golden/news/" + golden);
  }
  // The colour bulletin shows the bulletin's lines.
  std::string shown;
  for (const std::string& line : testing::ReadAnsi(dir.Replaced["NEWS.ANS"]).Lines) {
    shown += testing::Shown(line) + "\r\n";
  }
  EXPECT_EQ(shown, dir.Replaced["NEWS.TXT"]);
}

TEST(HistoryRunTest, TheDataHoldsTheChangesAndEachPlayersMovementOnlyWithAHistory) {
  MemoryDirectory dir = GameDirectory();
  const std::vector<std::string> arguments = {"quiet", "--json", "data.json", "--history",
                                              "runs.json"};
  ASSERT_EQ(RunOnDay(dir, arguments, 24).Status, 0);
  EXPECT_NE(dir.Replaced["data.json"].find("\"lastRun\": null"), std::string::npos);
  dir.Files["WINNERS.ORB"] = "3\r\nBob\r\n1\r\nAnn\r\n";
  ASSERT_EQ(RunOnDay(dir, arguments, 25).Status, 0);
  const std::string& data = dir.Replaced["data.json"];
  for (const char* expected :
       {"\"lastRun\": \"2026-12-24T04:30:00+00:00\"", "\"kind\": \"first place\"",
        "\"kind\": \"rank changed\"", "\"Bob took first place from Ann.\"",
        "\"movement\": {\n        \"direction\": \"up\",\n        \"places\": 1\n      }",
        "\"places\": [\n          2,\n          1\n        ]"}) {
    EXPECT_NE(data.find(expected), std::string::npos) << expected << "\n" << data;
  }
  ASSERT_EQ(RunOnDay(dir, {"quiet", "--json", "data.json"}, 26).Status, 0);
  EXPECT_EQ(dir.Replaced["data.json"].find("\"history\""), std::string::npos);
  EXPECT_EQ(dir.Replaced["data.json"].find("\"movement\""), std::string::npos);
}

TEST(HistoryRunTest, AHistoryThatCannotBeReadIsAnErrorStopThatReplacesNothing) {
  for (const char* bytes : {"{\"format\": \"OF-STATS history\", \"version\": 1", "[]",
                            "{\"format\": \"OF-STATS history\", \"version\": 7}"}) {
    SCOPED_TRACE(bytes);
    MemoryDirectory dir = GameDirectory();
    dir.Report = "old report";
    dir.Files["runs.json"] = bytes;
    dir.Replaced["runs.json"] = bytes;
    const RunRecord run = RunWhole(dir, kWithHistory);
    EXPECT_EQ(run.Status, 1);
    EXPECT_NE(run.Errors.find("Error: The history runs.json cannot be read as a history ("),
              std::string::npos)
        << run.Errors;
    EXPECT_EQ(dir.Report, "old report");
    EXPECT_EQ(dir.Replaced["runs.json"], bytes);
    EXPECT_TRUE(dir.Pending.empty());
  }
}

TEST(HistoryRunTest, EveryChangeOfARunIsToldAndKept) {
  const std::vector<std::string> arguments = {"quiet",     "--history", "runs.json", "--json",
                                              "data.json", "--news",    "NEWS.TXT"};
  MemoryDirectory dir = GameDirectory();
  ASSERT_EQ(RunOnDay(dir, arguments, 24).Status, 0);
  // 48 games opened with three newcomers each: 192 changes.
  for (int game = 3; game <= 50; ++game) {
    const std::string number = std::to_string(game);
    dir.Files["ORB" + std::string(game < 10 ? "0" : "") + number + ".DAT"] =
        GameOf({"A" + number, "B" + number, "C" + number}, "36", "0");
  }
  ASSERT_EQ(RunOnDay(dir, arguments, 25).Status, 0);
  const auto count = [](const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = 0; (at = text.find(what, at)) != std::string::npos; at += what.size()) ++n;
    return n;
  };
  // Each new game is opened, its players are new: no join is told of a
  // game compared with nothing.
  EXPECT_EQ(count(dir.Replaced["runs.json"], "[\"game opened\""), 48u);
  EXPECT_EQ(count(dir.Replaced["runs.json"], "[\"player new\""), 144u);
  EXPECT_EQ(count(dir.Replaced["runs.json"], "[\"player joined\""), 0u);
  EXPECT_EQ(count(dir.Replaced["data.json"], "\"hiddenGame\": "), 192u);
  EXPECT_EQ(count(dir.Replaced["NEWS.TXT"], "\xFE "), 192u);
}

// The history and both bulletins are put in place in the one step with
// the report: a failure at any point leaves each as it was.
TEST(HistoryRunTest, ARunThatFailsLeavesTheHistoryAndTheBulletinsAsTheyWere) {
  const std::vector<std::string> arguments = {"quiet",    "--history",   "runs.json", "--news",
                                              "NEWS.TXT", "--news-ansi", "NEWS.ANS"};
  for (const char* step :
       {"create NEWS.ANS", "write NEWS.TXT", "write NEWS.ANS", "prepare runs.json",
        "prepare NEWS.ANS", "prepare OF-STATS", "commit NEWS.ANS", "commit OF-STATS"}) {
    SCOPED_TRACE(step);
    MemoryDirectory dir = GameDirectory();
    ASSERT_EQ(RunOnDay(dir, arguments, 24).Status, 0);
    const std::map<std::string, std::string> before = dir.Replaced;
    ASSERT_EQ(before.count("NEWS.ANS"), 1u);
    dir.Files.erase("ORB01.DAT");
    dir.FailingStep = step;
    EXPECT_EQ(RunOnDay(dir, arguments, 25).Status, 1);
    EXPECT_EQ(dir.Replaced, before);
    EXPECT_TRUE(dir.Pending.empty());
  }
}

TEST(HistoryRunTest, OutputsOnOneFileAndNewsWithoutHistoryAreRefused) {
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"--history", "a", "--feed", "a"},
       "The history and the feed cannot be one file (--history a, --feed a)."},
      {{"--html", "a", "--news", "a", "--history", "h"},
       "The web page and the news bulletin cannot be one file (--html a, --news a)."},
      {{"--news", "WINNERS.ORB", "--history", "h"},
       "The news bulletin cannot be the game's file WINNERS.ORB (--news WINNERS.ORB)."},
      {{"--feed", "f"}, "The option --feed needs --history FILE."},
      {{"--news", "n"}, "The option --news needs --history FILE."},
      {{"--news-ansi", "n.ans"}, "The option --news-ansi needs --history FILE."},
      {{"--news-ansi", "orb.exe", "--history", "h"},
       "The colour bulletin cannot be the game's file ORB.EXE (--news-ansi orb.exe)."},
      {{"--news", "n", "--news-ansi", "n", "--history", "h"},
       "The news bulletin and the colour bulletin cannot be one file (--news n, --news-ansi n)."},
  };
  for (const auto& [arguments, problem] : cases) {
    SCOPED_TRACE(problem);
    testing::ScratchDirectory dir;
    dir.WriteFile("ORB.EXE", "");
    dir.WriteFile("OF-STATS", "earlier");
    dir.WriteFile("WINNERS.ORB", "1\r\nAnna\r\n");
    const RunRecord run = testing::RunWholeOnDisk(dir.Path(), arguments);
    EXPECT_EQ(run.Status, 2);
    EXPECT_EQ(run.Errors.rfind("of-stats: " + problem + "\n\nUsage: ", 0), 0u) << run.Errors;
    EXPECT_EQ(dir.Listing(), "OF-STATS\nORB.EXE\nWINNERS.ORB\n");
    EXPECT_EQ(dir.ReadFile("OF-STATS"), "earlier");
    EXPECT_EQ(dir.ReadFile("WINNERS.ORB"), "1\r\nAnna\r\n");
  }
}

}  // namespace
}  // namespace ofstats
