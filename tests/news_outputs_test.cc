// The feed and the bulletin of a history's news, byte for byte.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/clock.h"
#include "publish/change_words.h"
#include "publish/news_bulletin.h"
#include "publish/news_feed.h"
#include "publish/news_page.h"
#include "support/changes.h"
#include "support/report_text.h"

namespace ofstats {
namespace {

using testing::Moved;

Change Of(ChangeKind kind, int game, const char* player = nullptr) {
  Change change;
  change.Kind = kind;
  change.Game = game;
  if (player != nullptr) change.Player = player;
  return change;
}

Change Finished(int game, std::vector<std::string> winners, bool team) {
  Change change = Of(ChangeKind::GameFinished, game);
  change.Winners = std::move(winners);
  change.Team = team;
  return change;
}

TEST(ChangeWordsTest, TellsEachChangeInOneSentence) {
  Change joined = Of(ChangeKind::PlayerJoined, 5, "Ann");
  Change eliminated = Of(ChangeKind::PlayerEliminated, 7);
  Change fresh = Of(ChangeKind::PlayerNew, 0, "Eve");
  fresh.PlaceNow = 7;
  Change gone = Of(ChangeKind::PlayerGone, 0, "Dee");
  gone.PlaceBefore = 4;
  const std::vector<std::pair<Change, std::string>> cases = {
      {Of(ChangeKind::GameOpened, 5), "Game 5 opened."},
      {joined, "Ann joined game 5."},
      {Of(ChangeKind::GameStarted, 5), "Game 5 started."},
      {Finished(7, {"Ann"}, false), "Game 7 finished: Ann won."},
      {Finished(8, {"Ann", "Bob"}, true), "Game 8 finished: the team of Ann and Bob won."},
      {Finished(9, {}, false), "Game 9 finished."},
      {eliminated, "A player was eliminated from game 7."},
      {Of(ChangeKind::GameGone, 50), "The file of game 50 is gone."},
      {Moved("Bob", 5, 3, 2, 2), "Bob moved up from place 5 to place 3."},
      {Moved("Bob", 3, 5, 2, 1.5f), "Bob moved down from place 3 to place 5 (rank 2 to 1.5)."},
      {Moved("Bob", 3, 3, 2, 4), "Bob's rank 2 to 4."},
      {fresh, "Eve is new in the Players table, at place 7."},
      {gone, "Dee is no longer in the Players table (was at place 4)."},
  };
  for (const auto& [change, words] : cases) EXPECT_EQ(ChangeWords(change), words);
  EXPECT_EQ(RunTimeWords("2026-12-24T04:30:00+01:00"), "12-24-2026 at 04:30:00");
  EXPECT_EQ(RunTimeWords("yesterday"), "yesterday");
}

const std::string kLastRun = "2026-12-24T04:30:00+01:00";
const std::string kThisRun = "2026-12-25T04:30:00+01:00";

// A history of two runs whose second saw `latest` (then `older` of the
// first run before them).
RunHistory TwoRuns(const std::vector<Change>& latest, const std::vector<Change>& older = {}) {
  RunHistory history;
  history.Started = "2026-12-01T04:30:00+01:00";
  history.RunTimes = {kLastRun, kThisRun};
  for (const Change& change : latest) history.Changes.push_back({kThisRun, change});
  for (const Change& change : older) history.Changes.push_back({kLastRun, change});
  return history;
}

void ExpectGolden(const std::string& actual, const std::string& name) {
  testing::ExpectSameAsFile(actual,
                            std::string(OF_STATS_SOURCE_DIR) + "/tests/golden/news/" + name);
}

const ClockReading kGenerated = MakeReading(12, 25, 2026, 4 * 3600 + 30 * 60, 60);

TEST(NewsBulletinTest, TheFirstRunSaysTheHistoryBegins) {
  RunHistory history;
  history.Started = kThisRun;
  history.RunTimes = {kThisRun};
  ExpectGolden(NewsBulletin(NewsOf(history, 0, RunOptions{}), kGenerated), "first-run.txt");
}

TEST(NewsBulletinTest, ARunWithoutChangesSaysSo) {
  const RunHistory history = TwoRuns({}, {Of(ChangeKind::GameOpened, 3)});
  ExpectGolden(NewsBulletin(NewsOf(history, 0, RunOptions{}), kGenerated), "no-change.txt");
}

TEST(NewsBulletinTest, TellsTheRunsChangesInCodePage437WrappedWithinTheFrame) {
  Change joined = Of(ChangeKind::PlayerJoined, 5, "J\xC3\xBCrgen \xE2\x80\x9CNo-one\xE2\x80\x9D");
  const std::string longName =
      "Sir Reginald Fortescue-Smythe of the Seventeen Provinces and the Western Isles";
  Change fresh = Of(ChangeKind::PlayerNew, 0, longName.c_str());
  fresh.PlaceNow = 12;
  Change endless = Of(ChangeKind::PlayerGone, 0, std::string(100, 'W').c_str());
  endless.PlaceBefore = 3;
  const RunHistory history =
      TwoRuns({Of(ChangeKind::GameOpened, 4), joined, Finished(8, {"Ann", "Bob"}, true),
               Moved("Cy", 9, 2, 1, 3), fresh, endless},
              {Of(ChangeKind::GameGone, 1)});
  const std::string bulletin = NewsBulletin(NewsOf(history, 6, RunOptions{}), kGenerated);
  ExpectGolden(bulletin, "changes.txt");
  size_t start = 0;
  for (size_t end; (end = bulletin.find("\r\n", start)) != std::string::npos; start = end + 2) {
    EXPECT_LE(end - start, 79u);
    EXPECT_EQ(bulletin.substr(start, end - start).find('\n'), std::string::npos);
  }
  EXPECT_EQ(start, bulletin.size());
}

TEST(NewsFeedTest, HoldsTheNewestChangesFirstEachWithAnIdOfItsOwn) {
  Change joined = Of(ChangeKind::PlayerJoined, 5, "A<&>\"\x01");
  joined.Slot = 2;
  Change moved = Moved("Cy & Co", 9, 2, 1, 3);
  const RunHistory history = TwoRuns({joined, moved}, {Of(ChangeKind::GameOpened, 5)});
  ExpectGolden(NewsFeed(NewsOf(history, 2, RunOptions{}), kGenerated), "feed.atom");
}

TEST(NewsFeedTest, HoldsAtMostFiftyEntriesAndIsUpdatedWhenItsNewestWas) {
  std::vector<Change> many;
  for (int game = 1; game <= 50; ++game) many.push_back(Of(ChangeKind::GameOpened, game));
  RunHistory history = TwoRuns({}, many);
  history.Changes.insert(history.Changes.begin(), {kThisRun, Of(ChangeKind::GameGone, 1)});
  const std::string feed = NewsFeed(NewsOf(history, 1, RunOptions{}), kGenerated);
  size_t entries = 0;
  for (size_t at = 0; (at = feed.find("<entry>", at)) != std::string::npos; ++at) ++entries;
  EXPECT_EQ(entries, kFeedEntries);
  EXPECT_NE(feed.find("<updated>" + kThisRun + "</updated>\n  <author>"), std::string::npos);
  EXPECT_EQ(feed.find("/game-50</id>"), std::string::npos);  // the oldest, left out
  // Without entries it is updated at the run.
  const std::string empty = NewsFeed(NewsOf(TwoRuns({}), 0, RunOptions{}), kGenerated);
  EXPECT_NE(empty.find("<updated>2026-12-25T04:30:00+01:00</updated>"), std::string::npos);
  EXPECT_EQ(empty.find("<entry>"), std::string::npos);
}

TEST(NewsPageTest, MarksTheMovementAndDrawsThePlaceOverTheRuns) {
  RunHistory history;
  history.RunTimes = {"a", "b", "c", "d"};
  history.Series = {{"Ann", {3, std::nullopt, 1, 2}, {1, std::nullopt, 1, 1}},
                    {"Bob", {std::nullopt, std::nullopt, std::nullopt, 4}, {}},
                    {"Cy", {5, 5, 5, 3}, {}}};
  EXPECT_EQ(PlayerTrend(history, "Ann"),
            "<span class=\"move down\" title=\"Down 1 place since the last run\">\xE2\x96\xBC "
            "1</span><svg class=\"trend\" width=\"90\" height=\"20\" viewBox=\"0 0 90 20\" "
            "role=\"img\"><title>Place over the last 4 runs: 3, -, 1, 2</title><polyline "
            "points=\"60,3 88,10\" fill=\"none\" stroke=\"currentColor\" stroke-width=\"1.5\"/>"
            "<circle cx=\"88\" cy=\"10\" r=\"2\" fill=\"currentColor\"/></svg>");
  EXPECT_EQ(PlayerTrend(history, "Bob")
                .rfind("<span class=\"move new\" title=\"New since the "
                       "last run\">new</span><svg",
                       0),
            0u);
  EXPECT_EQ(PlayerTrend(history, "Cy")
                .rfind("<span class=\"move up\" title=\"Up 2 places since "
                       "the last run\">\xE2\x96\xB2 2</span>",
                       0),
            0u);
  EXPECT_EQ(PlayerTrend(history, "Dee"), "");
}

TEST(NewsPageTest, TheSectionTellsTheChangesSinceTheLastRun) {
  const RunHistory history = TwoRuns({Of(ChangeKind::GameStarted, 2), Of(ChangeKind::GameGone, 3)});
  EXPECT_EQ(NewsSection(NewsOf(history, 2, RunOptions{})),
            "<section id=\"news\">\n<h2>Since <time datetime=\"2026-12-24T04:30:00+01:00\">"
            "12-24-2026 at 04:30:00</time></h2>\n<ul class=\"changes\">\n<li>Game 2 started.</li>\n"
            "<li>The file of game 3 is gone.</li>\n</ul>\n</section>\n");
  EXPECT_EQ(NewsSection(NewsOf(TwoRuns({}), 0, RunOptions{})).find("<p>No change.</p>") !=
                std::string::npos,
            true);
}

}  // namespace
}  // namespace ofstats
