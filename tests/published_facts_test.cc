// One fact, the same in every output of a run: for games whose facts the
// report decides in odd ways, the report, the data, the page, the feed and
// the bulletin are compared.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "support/fake_clock.h"
#include "support/game_file_builder.h"
#include "support/memory_directory.h"
#include "support/whole_run.h"

namespace ofstats {
namespace {

using testing::FakeClock;
using testing::GameFileBuilder;
using testing::MemoryDirectory;

struct FactsCase {
  const char* what;
  std::string code;
  std::vector<std::pair<std::string, int>> players;  // name and the countries it holds
  // The report's row from the Winning Player column on.
  std::string reportRow;
  // What the data says.
  nlohmann::json leader;
  nlohmann::json losingSlot;
  std::vector<std::string> statuses;
  std::vector<nlohmann::json> names;
  // What the page's status cell says, and what the news says.
  std::string pageStatus;
  std::vector<std::string> news;
};

std::ostream& operator<<(std::ostream& out, const FactsCase& c) { return out << c.what; }

std::string GameFile(const FactsCase& c) {
  GameFileBuilder game;
  game.code = c.code;
  int country = 1;
  for (size_t s = 0; s < 6; ++s) {
    const bool taken = s < c.players.size();
    game.Slot(static_cast<int>(s + 1)) = {
        taken ? c.players[s].first : "NONE", "T", "15000", {"1", "2", "3"}};
    for (int k = 0; taken && k < c.players[s].second; ++k)
      game.Own(country++, "5", std::to_string(s + 1));
  }
  return game.Bytes();
}

class PublishedFactsTest : public ::testing::TestWithParam<FactsCase> {};

TEST_P(PublishedFactsTest, EveryOutputStatesTheReportsFacts) {
  const FactsCase& c = GetParam();
  MemoryDirectory dir;
  dir.Files["ORB.EXE"] = "";
  const std::vector<std::string> arguments = {"quiet",     "--history", "runs.json", "--json",
                                              "data.json", "--html",    "page.html", "--feed",
                                              "feed.atom", "--news",    "NEWS.TXT"};
  for (int day = 1; day <= 2; ++day) {
    if (day == 2) dir.Files["ORB07.DAT"] = GameFile(c);
    FakeClock clock(1, day, 2027, 4 * 3600);
    const testing::RunRecord run = testing::RunWhole(dir, arguments, clock);
    ASSERT_EQ(run.Status, 0) << run.Errors;
    for (const auto& [name, bytes] : dir.Replaced) dir.Files[name] = bytes;
  }

  const size_t row = dir.Report.find("\r\n07  ");
  ASSERT_NE(row, std::string::npos) << dir.Report;
  const std::string line = dir.Report.substr(row + 2, dir.Report.find("\r\n", row + 2) - row - 2);
  EXPECT_EQ(line.substr(24), c.reportRow) << line;

  const nlohmann::json data = nlohmann::json::parse(dir.Files["data.json"]);
  const nlohmann::json& game = data["games"][0];
  EXPECT_EQ(game["leader"], c.leader);
  EXPECT_EQ(game["losingSlot"], c.losingSlot);
  std::vector<std::string> statuses;
  std::vector<nlohmann::json> names;
  for (const nlohmann::json& slot : game["slots"]) {
    statuses.push_back(slot["status"].get<std::string>() + (slot["losing"] ? "+losing" : ""));
    names.push_back(slot["name"]);
  }
  EXPECT_EQ(statuses, c.statuses);
  EXPECT_EQ(names, c.names);

  const std::string& page = dir.Files["page.html"];
  const size_t cell =
      page.find("<td class=\"who\">", page.find("<th scope=\"row\" class=\"num\">7"));
  ASSERT_NE(cell, std::string::npos);
  EXPECT_EQ(page.substr(cell + 16, page.find("</td>", cell) - cell - 16), c.pageStatus);

  EXPECT_EQ(data["history"]["news"].get<std::vector<std::string>>(), c.news);
  for (const std::string& told : c.news) {
    EXPECT_NE(dir.Files["feed.atom"].find(told), std::string::npos) << told;
    EXPECT_NE(dir.Files["NEWS.TXT"].find(told), std::string::npos) << told;
  }
}

using nlohmann::json;

INSTANTIATE_TEST_SUITE_P(
    Cases, PublishedFactsTest,
    ::testing::Values(
        // In a tie of the fewest armies the report's Losing text names the
        // leader: every output says that slot leads and is losing.
        FactsCase{"a tie of the fewest armies",
                  "1",
                  {{"Anna Bell", 2}, {"Carl Dunn", 2}},
                  "Anna Bell           50  05  Losing: Anna Bell",
                  json{{"team", false}, {"slots", {1}}},
                  1,
                  {"leading+losing", "playing"},
                  {"Anna Bell", "Carl Dunn"},
                  "<b>Leading:</b> Anna Bell; <b>Playing:</b> Carl Dunn; <b>Losing:</b> Anna Bell",
                  {"Game 7 opened.", "Game 7 started.",
                   "Anna Bell is new in the Players table, at place 1.",
                   "Carl Dunn is new in the Players table, at place 2."}},
        // A hidden game without DETAILED: a Dead list where the Losing text
        // would be, the leader by label, only the dead player's initials.
        FactsCase{"a hidden game",
                  "101",
                  {{"Anna Bell", 6}, {"Carl Dunn", 0}, {"Eve Fox", 4}},
                  "Player 1            60  14  Dead: CD ",
                  json{{"team", false}, {"slots", {1}}},
                  nullptr,
                  {"leading", "dead", "playing"},
                  {nullptr, nullptr, nullptr},
                  "<b>Leading:</b> Player 1; <b>Playing:</b> Player 3; <b>Dead:</b> CD",
                  {"Game 7 opened.", "Game 7 started.",
                   "Anna Bell is new in the Players table, at place 1.",
                   "Eve Fox is new in the Players table, at place 2.",
                   "Carl Dunn is new in the Players table, at place 3."}},
        // Four dead players of two-letter initials decide a team game: the
        // team of the first slot holding the leader's name won.
        FactsCase{"a won team game",
                  "5",
                  {{"Al Bo", 0},
                   {"Cy Do", 0},
                   {"Ed Fox", 3},
                   {"Gil Hay", 5},
                   {"Ike Jo", 0},
                   {"Kim Lu", 0}},
                  "Team 2: EF GH       99  99  Dead: AB CD IJ KL ",
                  json{{"team", true}, {"slots", {3, 4}}},
                  nullptr,
                  {"dead", "dead", "won", "won", "dead", "dead"},
                  {"Al Bo", "Cy Do", "Ed Fox", "Gil Hay", "Ike Jo", "Kim Lu"},
                  "<b>Won:</b> Ed Fox, Gil Hay; <b>Dead:</b> Al Bo, Cy Do, Ike Jo, Kim Lu",
                  {"Game 7 opened.", "Game 7 finished: the team of Ed Fox and Gil Hay won.",
                   "Al Bo is new in the Players table, at place 1.",
                   "Cy Do is new in the Players table, at place 2.",
                   "Ed Fox is new in the Players table, at place 3.",
                   "Gil Hay is new in the Players table, at place 4.",
                   "Ike Jo is new in the Players table, at place 5.",
                   "Kim Lu is new in the Players table, at place 6."}},
        // A state in no class: a leader, nobody losing, no start told.
        FactsCase{"a game in no class",
                  "7",
                  {{"Anna Bell", 3}, {"Carl Dunn", 1}},
                  "Anna Bell           75  07  ",
                  json{{"team", false}, {"slots", {1}}},
                  nullptr,
                  {"leading", "playing"},
                  {"Anna Bell", "Carl Dunn"},
                  "<b>Leading:</b> Anna Bell; <b>Playing:</b> Carl Dunn",
                  {"Game 7 opened.", "Anna Bell is new in the Players table, at place 1.",
                   "Carl Dunn is new in the Players table, at place 2."}}));

}  // namespace
}  // namespace ofstats
