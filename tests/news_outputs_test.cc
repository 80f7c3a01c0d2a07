// The feed, the bulletin, the page's and the data's parts of a history's
// news, byte for byte.
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "common/clock.h"
#include "facts/json_writer.h"
#include "facts/run_facts_json.h"
#include "history/run_news.h"
#include "publish/change_words.h"
#include "publish/news_ansi.h"
#include "publish/news_bulletin.h"
#include "publish/news_data.h"
#include "publish/news_feed.h"
#include "publish/news_page.h"
#include "support/ansi_bulletin.h"
#include "support/changes.h"
#include "support/report_text.h"

namespace ofstats {
namespace {

using testing::Moved;
using testing::Placed;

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

Change FirstPlaceFrom(const char* player, const char* before) {
  Change change = Placed(ChangeKind::FirstPlace, player, 0, 1);
  change.Winners = {before};
  return change;
}

TEST(ChangeWordsTest, TellsEachChangeInOneSentence) {
  const Change ranked = Placed(ChangeKind::RankChanged, "Eve", 3, 3, 2, 1.5f);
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
      {Placed(ChangeKind::PlayerBack, "Eve", 0, 9),
       "Eve is back in the Players table, at place 9."},
      {FirstPlaceFrom("Eve", "Ann"), "Eve took first place from Ann."},
      {Placed(ChangeKind::EnteredTopTen, "Eve", 12, 8), "Eve entered the top ten, at place 8."},
      {Placed(ChangeKind::LeftTopTen, "Eve", 8, 12), "Eve left the top ten, now at place 12."},
      {Placed(ChangeKind::BiggestClimb, "Sable", 14, 8), "Biggest climb: Sable, up 6 to place 8."},
      {Placed(ChangeKind::BiggestFall, "Zorro", 6, 9), "Biggest fall: Zorro, down 3 to place 9."},
      {ranked, "Eve's rank went from 2 to 1.5."},
  };
  for (const auto& [change, words] : cases) EXPECT_EQ(ChangeWords(change), words);
  EXPECT_EQ(RunTimeWords("2026-12-24T04:30:00+01:00"), "12-24-2026 at 04:30:00");
  EXPECT_EQ(RunTimeWords("yesterday"), "yesterday");
}

TEST(ChangeWordsTest, TellsChangesThatReadAlikeOnceWithTheirCountAndTheBiggestMovesInOneLine) {
  Change hiddenOut = Of(ChangeKind::PlayerEliminated, 20);
  Change hiddenIn = Of(ChangeKind::PlayerJoined, 21);
  const std::vector<Change> changes = {hiddenOut,
                                       Of(ChangeKind::GameStarted, 21),
                                       hiddenIn,
                                       hiddenOut,
                                       hiddenIn,
                                       hiddenOut,
                                       Of(ChangeKind::PlayerEliminated, 22, "Ann"),
                                       Placed(ChangeKind::BiggestClimb, "Sable", 14, 8),
                                       Placed(ChangeKind::BiggestFall, "Zorro", 6, 9)};
  EXPECT_EQ(NewsLines(changes),
            (std::vector<std::string>{
                "3 players were eliminated from game 20.", "Game 21 started.",
                "2 players joined game 21.", "Ann was eliminated from game 22.",
                "Biggest climb: Sable, up 6 to place 8. Biggest fall: Zorro, down 3 to place 9."}));
  EXPECT_EQ(NewsLines({Placed(ChangeKind::BiggestFall, "Zorro", 6, 9)}),
            std::vector<std::string>{"Biggest fall: Zorro, down 3 to place 9."});
  // Each line tells of what its first change is of.
  std::vector<Change> topical = changes;
  topical.insert(topical.end() - 2, Placed(ChangeKind::PlayerGone, "Dee", 4, 0));
  std::vector<NewsTopic> topics;
  for (const NewsLine& line : TopicNewsLines(topical)) topics.push_back(line.Topic);
  EXPECT_EQ(topics, (std::vector<NewsTopic>{NewsTopic::Game, NewsTopic::Game, NewsTopic::Game,
                                            NewsTopic::Game, NewsTopic::PlayersTable,
                                            NewsTopic::Movement}));
  EXPECT_EQ(CountWords(1, "run", "runs"), "1 run");
  EXPECT_EQ(CountWords(2, "run", "runs"), "2 runs");
  EXPECT_EQ(CountWords(0, "run", "runs"), "0 runs");
}

const std::string kLastRun = "2026-12-24T04:30:00+01:00";
const std::string kThisRun = "2026-12-25T04:30:00+01:00";
const std::string kIdentity = "6f9619ff-8b86-4011-b42d-00c04fc964ff";

// A history of two runs whose second (run 8) saw `latest`, the first
// (run 7) `older`.
RunHistory TwoRuns(const std::vector<Change>& latest, const std::vector<Change>& older = {}) {
  RunHistory history;
  history.Identity = kIdentity;
  history.Started = "2026-12-01T04:30:00+01:00";
  history.Runs = {{7, kLastRun}, {8, kThisRun}};
  history.LastRun = 8;
  if (!latest.empty()) history.News.push_back({{8, kThisRun}, std::nullopt, "", latest});
  if (!older.empty()) history.News.push_back({{7, kLastRun}, std::nullopt, "", older});
  return history;
}

void ExpectGolden(const std::string& actual, const std::string& name) {
  testing::ExpectSameAsFile(actual,
                            std::string(OF_STATS_SOURCE_DIR) + "/tests/golden/news/" + name);
}

const ClockReading kGenerated = MakeReading(12, 25, 2026, 4 * 3600 + 30 * 60, 60);

// A history whose first run this is.
RunHistory FirstRun() {
  RunHistory history;
  history.Started = kThisRun;
  history.Runs = {{1, kThisRun}};
  history.LastRun = 1;
  return history;
}

// A run that saw changes of every kind of line: a name beyond code page
// 437, a name longer than a line, a word longer than a line, changes told
// once with their count, the biggest climb.
RunHistory ManyChanges() {
  Change joined = Of(ChangeKind::PlayerJoined, 5, "J\xC3\xBCrgen \xE2\x80\x9CNo-one\xE2\x80\x9D");
  const std::string longName =
      "Sir Reginald Fortescue-Smythe of the Seventeen Provinces and the Western Isles";
  Change fresh = Of(ChangeKind::PlayerNew, 0, longName.c_str());
  fresh.PlaceNow = 12;
  Change endless = Of(ChangeKind::PlayerGone, 0, std::string(100, 'W').c_str());
  endless.PlaceBefore = 3;
  Change out = Of(ChangeKind::PlayerEliminated, 20);
  return TwoRuns({Of(ChangeKind::GameOpened, 4), joined, Finished(8, {"Ann", "Bob"}, true), out,
                  out, out, fresh, endless, Placed(ChangeKind::BiggestClimb, "Cy", 9, 2)},
                 {Of(ChangeKind::GameGone, 1)});
}

TEST(NewsBulletinTest, TheFirstRunSaysTheHistoryBegins) {
  const RunHistory history = FirstRun();
  ExpectGolden(NewsBulletin(NewsOf(history, RunStamp{kThisRun}), kGenerated), "first-run.txt");
}

TEST(NewsBulletinTest, ARunWithoutChangesSaysSo) {
  RunHistory history = TwoRuns({}, {Of(ChangeKind::GameOpened, 3)});
  ExpectGolden(NewsBulletin(NewsOf(history, RunStamp{kThisRun}), kGenerated), "no-change.txt");
}

TEST(NewsBulletinTest, TellsTheRunsChangesInCodePage437WrappedWithinTheFrame) {
  const RunHistory history = ManyChanges();
  const std::string bulletin = NewsBulletin(NewsOf(history, RunStamp{kThisRun}), kGenerated);
  ExpectGolden(bulletin, "changes.txt");
  size_t start = 0;
  for (size_t end; (end = bulletin.find("\r\n", start)) != std::string::npos; start = end + 2) {
    EXPECT_LE(end - start, 79u);
    EXPECT_EQ(bulletin.substr(start, end - start).find('\n'), std::string::npos);
  }
  EXPECT_EQ(start, bulletin.size());
}

TEST(NewsBulletinTest, SaysSoWhenTheClockReadsEarlierThanAtTheLastRun) {
  const RunHistory history = TwoRuns({Of(ChangeKind::GameOpened, 4)});
  const std::string bulletin = NewsBulletin(NewsOf(history, RunStamp{kThisRun, true}), kGenerated);
  EXPECT_NE(bulletin.find("The clock reads earlier than at the run of 12-24-2026 at 04:30:00;"),
            std::string::npos)
      << bulletin;
  EXPECT_EQ(NewsBulletin(NewsOf(history, RunStamp{kThisRun}), kGenerated).find("The clock"),
            std::string::npos);
}

// The colour bulletin of each case: its golden file; every line at most 79
// characters as shown, ending with the reset before CR LF; what it shows
// is the plain bulletin line for line; its SAUCE record describes it.
TEST(NewsAnsiBulletinTest, ShowsThePlainBulletinInColourAndDescribesItInItsSauceRecord) {
  struct Case {
    std::string Golden;
    RunHistory History;
    bool ClockBehind;
  };
  const std::vector<Case> cases = {
      {"first-run.ans", FirstRun(), false},
      {"no-change.ans", TwoRuns({}, {Of(ChangeKind::GameOpened, 3)}), false},
      {"changes.ans", ManyChanges(), false},
      {"clock-behind.ans",
       TwoRuns({Of(ChangeKind::GameStarted, 4), FirstPlaceFrom("Eve", "Ann"),
                Placed(ChangeKind::BiggestFall, "Ann", 1, 2)}),
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Golden);
    const RunNews news = NewsOf(c.History, RunStamp{kThisRun, c.ClockBehind});
    const std::string colour = NewsAnsiBulletin(news, kGenerated);
    ExpectGolden(colour, c.Golden);
    const testing::AnsiParts parts = testing::ReadAnsi(colour);
    ASSERT_TRUE(parts.Sauce.has_value());
    ASSERT_TRUE(parts.Text.ends_with("\x1B[0m\r\n"));
    std::string shown;
    for (const std::string& line : parts.Lines) {
      EXPECT_TRUE(line.ends_with("\x1B[0m")) << line;
      EXPECT_EQ(line.find_first_of("\r\n\x1A"), std::string::npos) << line;
      EXPECT_LE(testing::Shown(line).size(), 79u) << line;
      shown += testing::Shown(line) + "\r\n";
    }
    EXPECT_EQ(shown, NewsBulletin(news, kGenerated));
    const testing::SauceFields& sauce = *parts.Sauce;
    EXPECT_EQ(sauce.Id + sauce.Version, "SAUCE00");
    EXPECT_EQ(sauce.Title, "OF-STATS news" + std::string(22, ' '));
    EXPECT_EQ(sauce.Author, "OF-STATS" + std::string(12, ' '));
    EXPECT_EQ(sauce.Group, std::string(20, ' '));
    EXPECT_EQ(sauce.Date, "20261225");
    EXPECT_EQ(sauce.FileSize, parts.Text.size());
    EXPECT_EQ(sauce.DataType, 1);
    EXPECT_EQ(sauce.FileType, 1);
    EXPECT_EQ(sauce.Columns, 80u);
    EXPECT_EQ(sauce.Lines, parts.Lines.size());
    EXPECT_EQ(sauce.TInfo3 + sauce.TInfo4, 0u);
    EXPECT_EQ(sauce.Comments, 0);
    EXPECT_EQ(sauce.Flags, 0x02);
    EXPECT_EQ(sauce.Font, std::string("IBM VGA") + std::string(15, '\0'));
  }
}

// Each line is in the colour of what it tells, a wrapped change's later
// lines too.
TEST(NewsAnsiBulletinTest, ColoursEachLineByWhatItTells) {
  const RunHistory history = ManyChanges();
  const testing::AnsiParts parts =
      testing::ReadAnsi(NewsAnsiBulletin(NewsOf(history, RunStamp{kThisRun}), kGenerated));
  const std::vector<std::pair<std::string, std::string>> colours = {
      {"OF-STATS news of", "\x1B[1;37m"}, {"What changed since", "\x1B[0;37m"},
      {"Game 4 opened.", "\x1B[1;32m"},   {"3 players were eliminated", "\x1B[1;32m"},
      {"Sir Reginald", "\x1B[1;33m"},     {"Isles is new", "\x1B[1;33m"},
      {"place 3).", "\x1B[1;33m"},        {"Biggest climb", "\x1B[1;36m"},
  };
  for (const auto& [words, colour] : colours) {
    SCOPED_TRACE(words);
    size_t found = 0;
    for (const std::string& line : parts.Lines) {
      if (line.find(words) == std::string::npos) continue;
      ++found;
      // The frame, then the line's colour, then the words.
      EXPECT_EQ(line.rfind("\x1B[1;34m\xBA" + colour + " ", 0), 0u) << line;
    }
    EXPECT_EQ(found, 1u);
  }
}

TEST(NewsFeedTest, HoldsOneEntryARunTheNewestFirstEachWithAnIdOfItsOwn) {
  Change joined = Of(ChangeKind::PlayerJoined, 5, "A<&>\"\x01");
  joined.Slot = 2;
  const RunHistory history = TwoRuns({joined, Placed(ChangeKind::BiggestClimb, "Cy & Co", 9, 2)},
                                     {Of(ChangeKind::GameOpened, 5)});
  ExpectGolden(NewsFeed(NewsOf(history, RunStamp{kThisRun}), kGenerated), "feed.atom");
}

TEST(NewsFeedTest, HoldsAtMostFiftyRunsInTheirOrderAndIsUpdatedAtTheLatestTime) {
  RunHistory history = TwoRuns({});
  // Runs 1 to 60, newest first; the clock of run 60 was set back a day.
  for (uint64_t run = 60; run >= 1; --run) {
    const std::string day = std::to_string(run == 60 ? 1 : run % 28 + 1);
    const std::string time =
        "2027-01-" + std::string(day.size() == 1 ? "0" : "") + day + "T04:30:00+01:00";
    history.News.push_back({{run, time}, std::nullopt, "", {Of(ChangeKind::GameOpened, 1)}});
    if (history.News.size() == kNewsRuns) break;
  }
  history.LastRun = 60;
  const std::string feed = NewsFeed(NewsOf(history, RunStamp{kThisRun}), kGenerated);
  size_t entries = 0;
  for (size_t at = 0; (at = feed.find("<entry>", at)) != std::string::npos; ++at) ++entries;
  EXPECT_EQ(entries, kFeedEntries);
  EXPECT_NE(feed.find("<id>urn:uuid:" + kIdentity + "</id>"), std::string::npos);
  // The first entry is run 60, whatever its clock said.
  const size_t first = feed.find("<entry>");
  EXPECT_EQ(feed.find("<id>tag:of-stats.invalid,2026:" + kIdentity + "/run/60</id>"), first + 12);
  // The feed is updated at the latest entry's time: run 56's, the 1st+28.
  EXPECT_NE(feed.find("<updated>2027-01-28T04:30:00+01:00</updated>\n  <author>"),
            std::string::npos)
      << feed.substr(0, 600);
  // Without entries it is updated at the run.
  const std::string empty = NewsFeed(NewsOf(TwoRuns({}), RunStamp{kThisRun}), kGenerated);
  EXPECT_NE(empty.find("<updated>2026-12-25T04:30:00+01:00</updated>"), std::string::npos);
  EXPECT_EQ(empty.find("<entry>"), std::string::npos);
}

TEST(NewsFeedTest, AnEntryCarriedFromTheFirstFormatKeepsItsId) {
  RunHistory history = TwoRuns({Of(ChangeKind::GameOpened, 2)});
  history.News.push_back({{0, kLastRun},
                          std::nullopt,
                          "tag:of-stats.invalid,2026:history/x/y/opened/game-1",
                          {Of(ChangeKind::GameOpened, 1)}});
  const std::string feed = NewsFeed(NewsOf(history, RunStamp{kThisRun}), kGenerated);
  EXPECT_NE(feed.find("<id>tag:of-stats.invalid,2026:history/x/y/opened/game-1</id>"),
            std::string::npos);
  EXPECT_NE(feed.find("/run/8</id>"), std::string::npos);
}

TEST(NewsFeedTest, EscapesMarkupAndWritesWhatXmlDoesNotAllowAsAQuestionMark) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"A&B <c> \"d\"", "A&amp;B &lt;c&gt; &quot;d&quot;"},
      {"tab\there\x7F", "tab?here?"},
      {"\xEF\xBF\xBEno\xEF\xBF\xBF", "?no?"},
      {"\xEF\xBF\xBDkept \xE2\x96\xA0", "\xEF\xBF\xBDkept \xE2\x96\xA0"},
      {"end\xEF\xBF", "end\xEF\xBF"},
  };
  for (const auto& [name, written] : cases) {
    const std::string feed = NewsFeed(
        NewsOf(TwoRuns({Of(ChangeKind::PlayerJoined, 3, name.c_str())}), RunStamp{kThisRun}),
        kGenerated);
    EXPECT_NE(feed.find("\xE2\x96\xA0 " + written + " joined game 3.</content>"), std::string::npos)
        << feed;
  }
}

TEST(NewsPageTest, MarksTheMovementAndDrawsThePlaceOverTheRuns) {
  RunHistory history;
  history.Runs = {{1, "a"}, {2, "b"}, {3, "c"}, {4, "d"}};
  history.Series = {{"Ann", {3, std::nullopt, 1, 2}, {1, std::nullopt, 1, 1}},
                    {"Bob", {std::nullopt, std::nullopt, std::nullopt, 4}, {}},
                    {"Cy", {5, 5, 5, 3}, {}},
                    {"Eve", {5, std::nullopt, std::nullopt, 6}, {}},
                    {"Fay", {5}, {}}};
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
  EXPECT_EQ(PlayerTrend(history, "Eve")
                .rfind("<span class=\"move new\" title=\"Back since the last run\">back</span>", 0),
            0u);
  EXPECT_NE(PlayerTrend(history, "Fay").find("<title>Place over the last 1 run: 5</title>"),
            std::string::npos);
  EXPECT_EQ(PlayerTrend(history, "Dee"), "");
}

// The movement and the series as the JSON library dumps them.
Json PlayerNewsJson(const std::optional<PlayerSeries>& series) {
  const Movement movement = MovementOf(series ? &*series : nullptr);
  constexpr const char* kDirections[] = {nullptr, "up", "down", "same", "new", "back"};
  const char* direction = kDirections[static_cast<int>(movement.Direction)];
  const bool moved =
      movement.Direction == Movement::Way::Up || movement.Direction == Movement::Way::Down;
  Json places = Json::array();
  Json ranks = Json::array();
  if (series) {
    for (const std::optional<size_t>& place : series->Places) {
      places.push_back(place ? Json(*place) : Json(nullptr));
    }
    for (const std::optional<float>& rank : series->Ranks) {
      ranks.push_back(rank ? JsonNumber(*rank) : Json(nullptr));
    }
  }
  return {{"movement",
           {{"direction", direction != nullptr ? Json(direction) : Json(nullptr)},
            {"places", moved ? Json(movement.Places) : Json(nullptr)}}},
          {"series", {{"places", places}, {"ranks", ranks}}}};
}

TEST(NewsDataTest, WritesEachPlayersMovementAndSeriesAsTheLibraryDumpsThem) {
  const float kNaN = std::numeric_limits<float>::quiet_NaN();
  const std::vector<std::optional<PlayerSeries>> cases = {
      std::nullopt,
      PlayerSeries{"Ann", {1}, {0}},
      PlayerSeries{"Ann", {3, std::nullopt, 1, 2}, {1, std::nullopt, 0.25f, -3}},
      PlayerSeries{"Ann", {std::nullopt, 7}, {std::nullopt, 1000}},
      PlayerSeries{"Ann", {9, 12345678901u}, {16777216.0f, 1e30f}},
      PlayerSeries{"Ann", {999, 1000}, {-0.0f, kNaN}},
      PlayerSeries{"Ann", {4, 4}, {2.5f, 99.75f}},
      PlayerSeries{"Ann", {5, std::nullopt, 5}, {5, std::nullopt, 5}},
  };
  for (const std::optional<PlayerSeries>& series : cases) {
    RunHistory history;
    if (series) {
      for (size_t run = 0; run < series->Places.size(); ++run) {
        history.Runs.push_back({run + 1, "t"});
      }
      history.Series = {*series};
    }
    const RunNews news{history, nullptr, std::nullopt, false};
    std::string data;
    JsonWriter out(data, -1);
    out.BeginObject();
    WritePlayerNews(out, news, "Ann", 1);
    out.EndObject();
    EXPECT_EQ(data, PlayerNewsJson(series).dump()) << data;
  }
}

TEST(NewsPageTest, TheSectionTellsTheChangesSinceTheLastRun) {
  const RunHistory history = TwoRuns({Of(ChangeKind::GameStarted, 2), Of(ChangeKind::GameGone, 3)});
  EXPECT_EQ(NewsSection(NewsOf(history, RunStamp{kThisRun})),
            "<section id=\"news\">\n<h2>Since <time datetime=\"2026-12-24T04:30:00+01:00\">"
            "12-24-2026 at 04:30:00</time></h2>\n<ul class=\"changes\">\n<li>Game 2 started.</li>\n"
            "<li>The file of game 3 is gone.</li>\n</ul>\n</section>\n");
  EXPECT_NE(NewsSection(NewsOf(TwoRuns({}), RunStamp{kThisRun})).find("<p>No change.</p>"),
            std::string::npos);
}

}  // namespace
}  // namespace ofstats
