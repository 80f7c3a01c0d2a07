#include "history/run_history.h"

#include <gtest/gtest.h>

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

RunHistory Advanced(const RunHistory& before, const RunFacts& now, int run) {
  return AdvanceHistory(before, now, Time(run), ChangesSince(before.LastFacts, now));
}

TEST(RunHistoryTest, TheFirstRunRecordsNoChange) {
  const RunHistory history = Advanced(RunHistory{}, FactsWith({"Ann", "Bob"}), 0);
  EXPECT_EQ(history.RunTimes, std::vector<std::string>{Time(0)});
  EXPECT_EQ(history.Started, Time(0));
  EXPECT_TRUE(history.Changes.empty());
  ASSERT_EQ(history.Series.size(), 2u);
  EXPECT_EQ(history.Series[1].Places, (std::vector<std::optional<size_t>>{2}));
}

TEST(RunHistoryTest, ReadsBackWhatItWrites) {
  RunHistory history = Advanced(RunHistory{}, FactsWith({"Ann", "Bob"}), 0);
  history = Advanced(history, FactsWith({"Bob", "Ann", "C\xC3\xA9sar"}), 1);
  const std::string text = HistoryText(history);
  const RunHistory read = ReadHistory(text, "h.json");
  EXPECT_EQ(HistoryText(read), text);
  EXPECT_EQ(read.Changes.size(), history.Changes.size());
  EXPECT_EQ(read.LastFacts.Players.size(), 3u);
  EXPECT_EQ(read.Series[0].Places, (std::vector<std::optional<size_t>>{2, 1}));
  EXPECT_EQ(read.Series[2].Places, (std::vector<std::optional<size_t>>{std::nullopt, 3}));
  EXPECT_EQ(ChangesSince(read.LastFacts, history.LastFacts), std::vector<Change>{});
}

TEST(RunHistoryTest, ReadsItsMembersInAnyOrderAndPassesOverOthers) {
  RunHistory history = Advanced(RunHistory{}, FactsWith({"Ann", "Bob"}), 0);
  history = Advanced(history, FactsWith({"Bob", "Ann"}), 1);
  const std::string text = HistoryText(history);
  const size_t series = text.find(",\"series\":");
  const size_t changes = text.find(",\"changes\":");
  // {"note":..., "changes", "series", the rest}
  const std::string reordered =
      "{\"note\":{\"x\":[1,{}]}" + text.substr(changes, text.size() - 2 - changes) +
      text.substr(series, changes - series) + "," + text.substr(1, series - 1) + "}\n";
  EXPECT_EQ(HistoryText(ReadHistory(reordered, "h.json")), text);
}

TEST(RunHistoryTest, StaysBoundedWhateverTheNumberOfRuns) {
  RunHistory history;
  for (int run = 0; run < 80; ++run) {
    // Every run another newcomer and another player gone: changes each time.
    history = Advanced(history, FactsWith({"Ann", "P" + std::to_string(run)}), run);
  }
  EXPECT_EQ(history.RunTimes.size(), kSeriesRuns);
  EXPECT_EQ(history.RunTimes.back(), Time(79));
  EXPECT_EQ(history.Changes.size(), kKeptChanges);
  EXPECT_EQ(history.Changes.front().RunTime, Time(79));
  ASSERT_EQ(history.Series.size(), 2u);
  EXPECT_EQ(history.Series[0].Places.size(), kSeriesRuns);
  EXPECT_EQ(history.Series[1].Places.front(), std::nullopt);
  EXPECT_EQ(history.Series[1].Places.back(), std::optional<size_t>(2));
  EXPECT_EQ(ReadHistory(HistoryText(history), "h.json").Changes.size(), kKeptChanges);
}

TEST(RunHistoryTest, PublishesAHiddenGamesNamesOnlyWithDetailed) {
  RecordedChange change{Time(1), {}};
  change.What.Kind = ChangeKind::GameFinished;
  change.What.Game = 4;
  change.What.HiddenGame = true;
  change.What.Winners = {"Ann"};
  RecordedChange joined = change;
  joined.What.Kind = ChangeKind::PlayerJoined;
  joined.What.Player = "Bob";
  joined.What.Winners.clear();
  const std::vector<RecordedChange> changes{change, joined};
  const std::vector<RecordedChange> plain = PublishedChanges(changes, RunOptions{});
  EXPECT_TRUE(plain[0].What.Winners.empty());
  EXPECT_FALSE(plain[1].What.Player.has_value());
  const std::vector<RecordedChange> detailed = PublishedChanges(changes, RunOptions{true, false});
  EXPECT_EQ(detailed[0].What.Winners, std::vector<std::string>{"Ann"});
  EXPECT_EQ(detailed[1].What.Player, std::optional<std::string>("Bob"));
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
        Refusal{"a newer format", Replaced(ValidHistory(), "\"version\":1", "\"version\":2"),
                "newer format, 2"},
        Refusal{"a place of the wrong type",
                Replaced(ValidHistory(), "\"1\",\"0.25\"", "\"x\",\"0.25\""),
                "a series' place is no whole number"},
        Refusal{"a place out of range",
                Replaced(ValidHistory(), "\"1\",\"0.25\"", "\"1001\",\"0.25\""),
                "a series' place is out of range"},
        Refusal{"a series longer than the runs",
                Replaced(ValidHistory(), "\"1\",\"0.25\"", "\"1 1\",\"0.25 1\""),
                "a series does not match the runs"},
        Refusal{"a series that does not end with the last run",
                Replaced(ValidHistory(), "\"1\",\"0.25\"", "\"-\",\"0.25\""),
                "a series does not end with the last run"},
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
                Replaced(ValidHistory(), "{", "{\"x\":[" + ManyZeros(70000) + "],"),
                "it holds more than a history can"},
        Refusal{"too deep", std::string(100000, '[') + std::string(100000, ']'), "no history"},
        Refusal{"no runs", Replaced(ValidHistory(), "\"runs\":[", "\"runs\":[],\"x\":["),
                "holds no run"}));

}  // namespace
}  // namespace ofstats
