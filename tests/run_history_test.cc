// The history: its reading, writing and advancing run by run (unit), and
// whole runs that keep one beside the report.
#include "history/run_history.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "common/error_stop.h"
#include "support/ansi_bulletin.h"
#include "support/fake_clock.h"
#include "support/game_file_builder.h"
#include "support/memory_directory.h"
#include "support/report_text.h"
#include "support/scratch_directory.h"
#include "support/whole_run.h"

namespace ofstats {
namespace {

RunFacts FactsWith(const std::vector<std::string>& names) {
  RunFacts facts;
  GameFacts game;
  game.Number = 3;
  game.Class = StateClass::NeedsPlayers;
  for (size_t i = 0; i < names.size() && i < 6; ++i) {
    SlotFacts slot;
    slot.Slot = static_cast<int>(i + 1);
    slot.Name = names[i];
    slot.Initials = names[i].substr(0, 2);
    slot.Status = SlotStatus::Joined;
    game.Slots.push_back(slot);
  }
  facts.Games.push_back(game);
  for (size_t i = 0; i < names.size(); ++i) {
    PlayerFacts player;
    player.Place = i + 1;
    player.Name = names[i];
    player.Initials = names[i].substr(0, 2);
    player.Rank = static_cast<float>(i) + 0.25f;
    facts.Players.push_back(player);
  }
  return facts;
}

std::string Time(int run) {
  return "2026-12-" + std::to_string(10 + run % 20) + "T03:00:0" + std::to_string(run % 10) +
         "+01:00";
}

RunHistory Advanced(const RunHistory& before, const RunFacts& now, int run,
                    const RunOptions& options = RunOptions{}) {
  RunHistory after =
      AdvanceHistory(before, now, RunStamp{Time(run)},
                     ChangesSince(before.LastFacts, now, ListedEarlier(before)), options);
  // A run claims its history first; these tests give it one identity.
  if (after.Identity.empty()) after.Identity = "0f1e2d3c-4b5a-4978-8695-a4b3c2d1e0f9";
  return after;
}

std::vector<std::optional<size_t>> PlacesOf(const RunHistory& history, const std::string& name) {
  for (const PlayerSeries& series : history.Series) {
    if (series.Name == name) return series.Places;
  }
  return {};
}

TEST(RunHistoryTest, TheFirstRunRecordsNoChangeAndNumbersItself) {
  const RunHistory history = Advanced(RunHistory{}, FactsWith({"Ann", "Bob"}), 0);
  ASSERT_EQ(history.Runs.size(), 1u);
  EXPECT_EQ(history.Runs[0].Number, 1u);
  EXPECT_EQ(history.Runs[0].Time, Time(0));
  EXPECT_EQ(history.LastRun, 1u);
  EXPECT_EQ(history.Started, Time(0));
  EXPECT_TRUE(history.News.empty());
  ASSERT_EQ(history.Series.size(), 2u);
  EXPECT_EQ(history.Series[1].Places, (std::vector<std::optional<size_t>>{2}));
}

TEST(RunHistoryTest, ReadsBackWhatItWrites) {
  RunHistory history = Advanced(RunHistory{}, FactsWith({"Ann", "Bob"}), 0);
  history.Identity = "0f1e2d3c-4b5a-4978-8695-a4b3c2d1e0f9";
  history.GameDirectory = "/srv/orbis feud";
  history = Advanced(history, FactsWith({"Bob", "Ann", "C\xC3\xA9sar"}), 1);
  history = Advanced(history, FactsWith({"Bob", "C\xC3\xA9sar"}), 2);
  const std::string text = HistoryText(history);
  const RunHistory read = ReadHistory(text, "h.json");
  EXPECT_EQ(HistoryText(read), text);
  EXPECT_EQ(read.Identity, history.Identity);
  EXPECT_EQ(read.GameDirectory, "/srv/orbis feud");
  EXPECT_EQ(read.LastRun, 3u);
  ASSERT_EQ(read.News.size(), 2u);
  EXPECT_EQ(read.News[0].Run.Number, 3u);
  EXPECT_EQ(read.News[0].Changes, history.News[0].Changes);
  // Ann is gone, but her series stays: the last run's table holds two.
  EXPECT_EQ(read.LastFacts.Players.size(), 2u);
  EXPECT_EQ(PlacesOf(read, "Ann"), (std::vector<std::optional<size_t>>{1, 2, std::nullopt}));
  EXPECT_EQ(ChangesSince(read.LastFacts, history.LastFacts, ListedEarlier(read)),
            std::vector<Change>{});
}

// Every rank comes back the very float it was, in the series and in the
// news: whole, with a fraction, at the ends of a float's range, and whole
// beyond the floats' exact whole numbers.
TEST(RunHistoryTest, ReadsBackEveryRankBitForBit) {
  const std::vector<float> ranks = {0.0f,        0.1f,        1.0f / 3.0f,  -2.5f,
                                    123456.78f,  1e-30f,      1.4e-45f,     3.4028235e38f,
                                    16777216.0f, 16777218.0f, -16777217.0f, 99999.99f};
  for (const float rank : ranks) {
    RunFacts before = FactsWith({"Ann", "Bob"});
    RunFacts now = before;
    now.Players[0].Rank = rank;
    RunHistory history = Advanced(Advanced(RunHistory{}, before, 0), now, 1);
    const std::string text = HistoryText(history);
    const RunHistory read = ReadHistory(text, "h.json");
    EXPECT_EQ(HistoryText(read), text) << rank;
    ASSERT_FALSE(read.Series.empty());
    ASSERT_TRUE(read.Series[0].Ranks.back().has_value());
    EXPECT_EQ(std::bit_cast<uint32_t>(*read.Series[0].Ranks.back()), std::bit_cast<uint32_t>(rank))
        << rank;
    ASSERT_EQ(read.News.size(), 1u);
    for (const Change& change : read.News[0].Changes) {
      if (change.Kind != ChangeKind::RankChanged && change.Kind != ChangeKind::FirstPlace) continue;
      EXPECT_EQ(std::bit_cast<uint32_t>(change.RankNow), std::bit_cast<uint32_t>(rank)) << rank;
    }
  }
}

TEST(RunHistoryTest, ReadsItsMembersInAnyOrderAndPassesOverOthers) {
  RunHistory history = Advanced(RunHistory{}, FactsWith({"Ann", "Bob"}), 0);
  history = Advanced(history, FactsWith({"Bob", "Ann"}), 1);
  const std::string text = HistoryText(history);
  const size_t series = text.find(",\"series\":");
  const size_t news = text.find(",\"news\":");
  // {"note":..., "news", "series", the rest}
  const std::string reordered =
      "{\"note\":{\"x\":[1,{}]}" + text.substr(news, text.size() - 2 - news) +
      text.substr(series, news - series) + "," + text.substr(1, series - 1) + "}\n";
  EXPECT_EQ(HistoryText(ReadHistory(reordered, "h.json")), text);
}

TEST(RunHistoryTest, StaysBoundedWhateverTheNumberOfRuns) {
  RunHistory history;
  for (int run = 0; run < 80; ++run) {
    // Every run another newcomer and another player gone: changes each time.
    history = Advanced(history, FactsWith({"Ann", "P" + std::to_string(run)}), run);
  }
  EXPECT_EQ(history.Runs.size(), kSeriesRuns);
  EXPECT_EQ(history.Runs.back().Number, 80u);
  EXPECT_EQ(history.Runs.front().Number, 51u);
  EXPECT_EQ(history.News.size(), kNewsRuns);
  EXPECT_EQ(history.News.front().Run.Number, 80u);
  EXPECT_EQ(history.News.back().Run.Number, 31u);
  // Ann and the newcomers of the last 30 runs: the others have no place left.
  EXPECT_EQ(history.Series.size(), 1 + kSeriesRuns);
  EXPECT_EQ(history.Series[0].Places.size(), kSeriesRuns);
  EXPECT_EQ(ReadHistory(HistoryText(history), "h.json").News.size(), kNewsRuns);
}

TEST(RunHistoryTest, APlayerBackAfterABreakKeepsTheEarlierPlacesAndIsBackNotNew) {
  RunHistory history = Advanced(RunHistory{}, FactsWith({"Ann", "Bob", "Cy"}), 0);
  history = Advanced(history, FactsWith({"Ann", "Cy"}), 1);
  history = Advanced(history, FactsWith({"Ann", "Cy"}), 2);
  history = Advanced(history, FactsWith({"Bob", "Ann", "Cy"}), 3);
  EXPECT_EQ(PlacesOf(history, "Bob"),
            (std::vector<std::optional<size_t>>{2, std::nullopt, std::nullopt, 1}));
  const std::vector<Change>& told = history.News.front().Changes;
  const auto back = std::find_if(told.begin(), told.end(), [](const Change& change) {
    return change.Kind == ChangeKind::PlayerBack;
  });
  ASSERT_NE(back, told.end());
  EXPECT_EQ(back->Player, std::optional<std::string>("Bob"));
  EXPECT_TRUE(std::none_of(told.begin(), told.end(), [](const Change& change) {
    return change.Kind == ChangeKind::PlayerNew;
  }));
}

TEST(RunHistoryTest, APlainRunKeepsNoHiddenNameThatADetailedRunSaw) {
  RunFacts hidden = FactsWith({"Ann", "Bob"});
  hidden.Games[0].Visibility = GameVisibility::Hidden;
  const RunOptions detailed{true, false};
  RunHistory history = Advanced(RunHistory{}, FactsWith({"Ann"}), 0, detailed);
  history.LastFacts.Games[0].Visibility = GameVisibility::Hidden;
  history = Advanced(history, hidden, 1, detailed);
  ASSERT_FALSE(history.News.empty());
  EXPECT_NE(HistoryText(history).find("\"Bob\",\"joined\""), std::string::npos);
  EXPECT_NE(HistoryText(history).find("\"player joined\",3,true,2,\"Bob\""), std::string::npos);

  RunFacts plain = hidden;
  for (SlotFacts& slot : plain.Games[0].Slots) slot.Name.reset();
  history = Advanced(history, plain, 2);
  const std::string text = HistoryText(history);
  // Bob stays in the Players table's series, but no hidden slot or event names him.
  EXPECT_EQ(text.find("\"Bob\",\"joined\""), std::string::npos) << text;
  EXPECT_EQ(text.find("true,2,\"Bob\""), std::string::npos) << text;
  EXPECT_NE(text.find("\"player joined\",3,true,2,null"), std::string::npos) << text;
}

TEST(RunHistoryTest, PublishesAHiddenGamesNamesOnlyWithDetailed) {
  Change finished;
  finished.Kind = ChangeKind::GameFinished;
  finished.Game = 4;
  finished.HiddenGame = true;
  finished.Winners = {"Ann"};
  Change joined = finished;
  joined.Kind = ChangeKind::PlayerJoined;
  joined.Player = "Bob";
  joined.Winners.clear();
  auto published = [](Change change, const RunOptions& options) {
    Publish(change, options);
    return change;
  };
  EXPECT_TRUE(published(finished, RunOptions{}).Winners.empty());
  EXPECT_FALSE(published(joined, RunOptions{}).Player.has_value());
  EXPECT_EQ(published(finished, RunOptions{true, false}).Winners, std::vector<std::string>{"Ann"});
  EXPECT_EQ(published(joined, RunOptions{true, false}).Player, std::optional<std::string>("Bob"));
}

std::string Identity(int n) { return "00000000-0000-4000-8000-00000000000" + std::to_string(n); }

TEST(RunHistoryTest, ANewHistoryTakesAnIdentityAndItsDirectoryAndKeepsThem) {
  RunHistory history;
  int made = 0;
  const auto identity = [&made] { return Identity(++made); };
  ClaimHistory(history, "/games/one", identity, "h.json");
  EXPECT_EQ(history.Identity, Identity(1));
  EXPECT_EQ(history.GameDirectory, "/games/one");
  history = Advanced(history, FactsWith({"Ann"}), 0);
  ClaimHistory(history, "/games/one", identity, "h.json");
  EXPECT_EQ(history.Identity, Identity(1));
  EXPECT_EQ(made, 1);
}

TEST(RunHistoryTest, AHistoryOfAnotherGameDirectoryIsAnErrorStopNamingBoth) {
  RunHistory history;
  ClaimHistory(
      history, "/games/one", [] { return Identity(1); }, "h.json");
  history = Advanced(history, FactsWith({"Ann"}), 0);
  try {
    ClaimHistory(
        history, "/games/two", [] { return Identity(2); }, "h.json");
    FAIL() << "claimed";
  } catch (const ErrorStop& stop) {
    const std::string message = stop.what();
    EXPECT_NE(message.find("The history h.json"), std::string::npos) << message;
    EXPECT_NE(message.find("/games/one"), std::string::npos) << message;
    EXPECT_NE(message.find("/games/two"), std::string::npos) << message;
    EXPECT_NE(message.find("another file"), std::string::npos) << message;
  }
  EXPECT_EQ(history.Identity, Identity(1));
}

// A history as the first format wrote it: two runs, a change each way.
const char* const kFirstFormat =
    R"({"format":"OF-STATS history","version":1,"started":"2026-12-10T03:00:00+01:00",)"
    R"("runs":["2026-12-10T03:00:00+01:00","2026-12-11T03:00:00+01:00"],)"
    R"("games":[[3,false,"needs players",[[1,"Ann","joined"],[2,"Bob","joined"]]]],)"
    R"("series":[["Ann","1 1","0.25 0.25"],["Bob","- 2","- 1.25"]],)"
    R"("changes":[["2026-12-11T03:00:00+01:00","player joined",3,false,2,"Bob",[],false,)"
    R"(null,null,null,null],["2026-12-11T03:00:00+01:00","player new",null,false,null,"Bob",)"
    R"([],false,null,2,null,1.25]]})"
    "\n";

TEST(RunHistoryTest, AHistoryOfTheFirstFormatIsCarriedOnWithItsPublishedIds) {
  RunHistory history = ReadHistory(kFirstFormat, "h.json");
  EXPECT_TRUE(history.Identity.empty());
  ASSERT_EQ(history.Runs.size(), 2u);
  EXPECT_EQ(history.Runs[1].Number, 2u);
  EXPECT_EQ(history.LastRun, 2u);
  ASSERT_EQ(history.News.size(), 2u);
  EXPECT_EQ(history.News[0].CarriedId,
            "tag:of-stats.invalid,2026:history/2026-12-10T03:00:00+01:00/"
            "2026-12-11T03:00:00+01:00/joined/game-3/slot-2");
  EXPECT_EQ(history.News[1].CarriedId,
            "tag:of-stats.invalid,2026:history/2026-12-10T03:00:00+01:00/"
            "2026-12-11T03:00:00+01:00/new/player-Bob");
  ClaimHistory(
      history, "/games/one", [] { return Identity(7); }, "h.json");
  EXPECT_EQ(history.Identity, Identity(7));
  history = Advanced(history, FactsWith({"Ann", "Bob", "Cy"}), 2);
  EXPECT_EQ(history.LastRun, 3u);
  ASSERT_EQ(history.News.size(), 3u);
  EXPECT_EQ(history.News[0].Run.Number, 3u);
  EXPECT_EQ(history.News[2].CarriedId.substr(0, 34), "tag:of-stats.invalid,2026:history/");
  // Written in today's format, and read back the same.
  const std::string text = HistoryText(history);
  EXPECT_NE(text.find("\"version\":2"), std::string::npos);
  EXPECT_EQ(HistoryText(ReadHistory(text, "h.json")), text);
}

TEST(RunHistoryTest, TellsAClockThatReadsEarlierAsInstants) {
  struct Case {
    const char* now;
    const char* last;
    bool earlier;
  };
  const std::vector<Case> cases = {
      {"2027-01-10T02:00:00+01:00", "2027-01-11T02:00:00+01:00", true},
      {"2027-01-11T02:00:00+01:00", "2027-01-10T02:00:00+01:00", false},
      {"2027-01-10T02:00:00+01:00", "2027-01-10T02:00:00+01:00", false},
      // The same instant in two zones, and an hour's gap across them.
      {"2027-01-10T01:00:00+00:00", "2027-01-10T02:00:00+01:00", false},
      {"2027-01-10T00:30:00+00:00", "2027-01-10T02:00:00+01:00", true},
      {"2027-03-01T00:00:00-05:00", "2027-02-28T23:59:59-05:00", false},
      {"not a time", "2027-01-10T02:00:00+01:00", false},
  };
  for (const Case& c : cases) EXPECT_EQ(ClockReadsEarlier(c.now, c.last), c.earlier) << c.now;
}

struct Refusal {
  const char* what;
  std::string bytes;
  const char* reason;
};

class HistoryRefusalTest : public ::testing::TestWithParam<Refusal> {};

std::string ValidHistory() { return HistoryText(Advanced(RunHistory{}, FactsWith({"Ann"}), 0)); }

// "0,0,...,0": `count` zeros.
std::string ManyZeros(size_t count) {
  std::string zeros(2 * count - 1, ',');
  for (size_t i = 0; i < count; ++i) zeros[2 * i] = '0';
  return zeros;
}

std::string TwoRunHistory() {
  return HistoryText(
      Advanced(Advanced(RunHistory{}, FactsWith({"Ann"}), 0), FactsWith({"Ann", "Bob"}), 1));
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

TEST_P(HistoryRefusalTest, IsAnErrorStopNamingTheFile) {
  const Refusal& r = GetParam();
  try {
    ReadHistory(r.bytes, "runs.json");
    FAIL() << r.what << ": read";
  } catch (const ErrorStop& stop) {
    const std::string message = stop.what();
    EXPECT_EQ(message.rfind("The history runs.json cannot be read as a history (", 0), 0u)
        << message;
    EXPECT_NE(message.find(r.reason), std::string::npos) << r.what << ": " << message;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HistoryRefusalTest,
    ::testing::Values(
        Refusal{"empty", "", "no whole JSON document"},
        Refusal{"cut short", ValidHistory().substr(0, ValidHistory().size() / 2),
                "no whole JSON document"},
        Refusal{"another program's JSON", R"({"games": [], "players": []})", "no history"},
        Refusal{"a list", "[1, 2]", "no history"},
        Refusal{"a newer format", Replaced(ValidHistory(), "\"version\":2", "\"version\":3"),
                "newer format, 3"},
        Refusal{"a place of the wrong type",
                Replaced(ValidHistory(), "\"1\",\"0.25\"", "\"x\",\"0.25\""),
                "a series' place is no whole number"},
        Refusal{"a place out of range",
                Replaced(ValidHistory(), "\"1\",\"0.25\"", "\"1001\",\"0.25\""),
                "a series' place is out of range"},
        Refusal{"a series longer than the runs",
                Replaced(ValidHistory(), "\"1\",\"0.25\"", "\"1 1\",\"0.25 1\""),
                "a series does not match the runs"},
        Refusal{"an identity that is no UUID",
                Replaced(ValidHistory(), "\"identity\":\"", "\"identity\":\"x"),
                "identity is no UUID"},
        Refusal{"runs out of order", Replaced(TwoRunHistory(), "\"runs\":[[1,", "\"runs\":[[3,"),
                "not in the order of their numbers"},
        Refusal{"a last run that is not the last",
                Replaced(ValidHistory(), "\"lastRun\":1", "\"lastRun\":2"),
                "lastRun is not its last run"},
        Refusal{"a game out of range", Replaced(ValidHistory(), "[[3,false", "[[51,false"),
                "a game's number is out of range"},
        Refusal{"a game's slot of the wrong shape",
                Replaced(ValidHistory(), "[1,\"Ann\",\"joined\"]", "[1,\"Ann\",\"joined\",4]"),
                "a slot holds too many entries"},
        Refusal{"a huge rank", Replaced(ValidHistory(), "\"1\",\"0.25\"", "\"1\",\"1e300\""),
                "a series' rank is out of range"},
        Refusal{"a rank that is no number",
                Replaced(ValidHistory(), "\"1\",\"0.25\"", "\"1\",\"nan\""),
                "a series' rank is out of range"},
        Refusal{"a field missing", Replaced(ValidHistory(), "\"series\"", "\"serie\""),
                "series is missing"},
        Refusal{"a field twice", Replaced(ValidHistory(), "\"series\"", "\"games\":[],\"series\""),
                "games is given twice"},
        Refusal{"a change of an unknown kind",
                Replaced(TwoRunHistory(), "\"player new\"", "\"player old\""),
                "a change's kind is unknown"},
        Refusal{"too many values",
                Replaced(ValidHistory(), "{", "{\"x\":[" + ManyZeros(2200000) + "],"),
                "it holds more than a history can"},
        Refusal{"too deep", std::string(100000, '[') + std::string(100000, ']'), "no history"},
        Refusal{"no runs", Replaced(ValidHistory(), "\"runs\":[", "\"runs\":[],\"x\":["),
                "holds no run"},
        Refusal{"a game's number with a fraction",
                Replaced(ValidHistory(), "[[3,false", "[[3.0,false"),
                "a game's number is no whole number"},
        Refusal{"a game's number in an exponent",
                Replaced(ValidHistory(), "[[3,false", "[[3e0,false"),
                "a game's number is no whole number"},
        Refusal{"a last run beyond every number",
                Replaced(ValidHistory(), "\"lastRun\":1", "\"lastRun\":99999999999999999999"),
                "lastRun is out of range"},
        Refusal{"a byte that is no UTF-8", Replaced(ValidHistory(), "\"Ann\"", "\"A\x80nn\""),
                "no whole JSON document"},
        Refusal{"an overlong character", Replaced(ValidHistory(), "\"Ann\"", "\"A\xC0\xAFn\""),
                "no whole JSON document"},
        Refusal{"a surrogate", Replaced(ValidHistory(), "\"Ann\"", "\"A\xED\xA0\x80n\""),
                "no whole JSON document"},
        Refusal{"a character cut short at the end", ValidHistory() + "\xE2\x82",
                "no whole JSON document"},
        Refusal{"a NUL after the document", ValidHistory() + std::string(1, '\0') + "x",
                "no whole JSON document"}));

// Names of characters of two, three and four bytes read back as they were,
// also where one ends a text.
TEST(RunHistoryTest, ReadsTheCharactersOfEveryLength) {
  const std::string name = "C\xC3\xA9sar \xE2\x82\xAC\xF0\x9F\x8E\xB2";
  const RunHistory history =
      Advanced(Advanced(RunHistory{}, FactsWith({"Ann"}), 0), FactsWith({name, "Ann"}), 1);
  const std::string text = HistoryText(history);
  const RunHistory read = ReadHistory(text, "h.json");
  EXPECT_EQ(HistoryText(read), text);
  EXPECT_EQ(read.Series.front().Name, name);
}

}  // namespace
}  // namespace ofstats

// Whole runs that keep a history: what changed from run to run, and the
// history, the feed and the bulletin beside the report.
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
  EXPECT_NE(dir.Replaced["data.json"].find("\"lastRun\":null"), std::string::npos);
  dir.Files["WINNERS.ORB"] = "3\r\nBob\r\n1\r\nAnn\r\n";
  ASSERT_EQ(RunOnDay(dir, arguments, 25).Status, 0);
  const std::string& data = dir.Replaced["data.json"];
  for (const char* expected :
       {"\"lastRun\":\"2026-12-24T04:30:00+00:00\"", "\"kind\":\"first place\"",
        "\"kind\":\"rank changed\"", "\"Bob took first place from Ann.\"",
        "\"movement\":{\"direction\":\"up\",\"places\":1}",
        "\"series\":{\"places\":[2,1],\"ranks\":[1,3]}"}) {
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
  EXPECT_EQ(count(dir.Replaced["data.json"], "\"hiddenGame\":"), 192u);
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
