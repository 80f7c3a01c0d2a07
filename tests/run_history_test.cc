#include "history/run_history.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/error_stop.h"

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
  EXPECT_TRUE(PublishedChange(finished, RunOptions{}).Winners.empty());
  EXPECT_FALSE(PublishedChange(joined, RunOptions{}).Player.has_value());
  EXPECT_EQ(PublishedChange(finished, RunOptions{true, false}).Winners,
            std::vector<std::string>{"Ann"});
  EXPECT_EQ(PublishedChange(joined, RunOptions{true, false}).Player,
            std::optional<std::string>("Bob"));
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
  EXPECT_EQ(history.ReadFormat, 1);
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
                "holds no run"}));

}  // namespace
}  // namespace ofstats
