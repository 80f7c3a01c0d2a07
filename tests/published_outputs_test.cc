// The web page and the data beside the report, and the command line's
// options of a whole run.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "publish/player_anchor.h"
#include "support/fake_clock.h"
#include "support/game_file_builder.h"
#include "support/memory_directory.h"
#include "support/scratch_directory.h"
#include "support/whole_run.h"

namespace ofstats {
namespace {

using testing::FakeClock;
using testing::GameFileBuilder;
using testing::MemoryDirectory;
using testing::RunRecord;
using testing::RunWhole;
using testing::RunWholeOnDisk;
using testing::ScratchDirectory;

// An active game of three players; slot 1 owns every country.
std::string GameOf(const std::vector<std::string>& players) {
  GameFileBuilder game;
  game.secondLine = "0";
  game.commandSets = "2";
  for (int s = 1; s <= 6; ++s) {
    const bool taken = s <= static_cast<int>(players.size());
    game.Slot(s) = {taken ? players[s - 1] : "NONE", "T", "15000", {"1", "2", "3"}};
  }
  for (int k = 1; k <= 42; ++k) game.Own(k, "5", "1");
  return game.Bytes();
}

const std::vector<std::string> kHostileNames = {"<script>alert(1)</script>",
                                                "\"><img src=x onerror=alert(1)>", "&amp;"};

// A game directory in memory with a game of the hostile names and earlier
// files in place.
MemoryDirectory HostileDirectory() {
  MemoryDirectory dir;
  dir.Files["ORB.EXE"] = "";
  dir.Files["ORB04.DAT"] = GameOf(kHostileNames);
  dir.Files["ORB09.DAT"] = GameOf({std::string("Ctl\x01\x1b\x7f", 6), "J\x84rg \x9B"});
  dir.Report = "old report";
  dir.Replaced["page.html"] = "old page";
  dir.Replaced["data.json"] = "old data";
  return dir;
}

const std::vector<std::string> kBothOutputs = {"quiet", "--html", "page.html", "--json",
                                               "data.json"};

TEST(PublishedOutputsTest, TheWebPageShowsEveryNameAsTextAndTheNumbersInFull) {
  MemoryDirectory dir = HostileDirectory();
  FakeClock clock(12, 25, 2026, 4 * 3600 + 30 * 60);
  RunRecord run = RunWhole(dir, kBothOutputs, clock);
  ASSERT_EQ(run.Status, 0) << run.Errors;
  const std::string& page = dir.Replaced["page.html"];
  EXPECT_EQ(page.rfind("<!DOCTYPE html>\n", 0), 0u);
  for (const char* escaped :
       {"<th scope=\"row\" class=\"name\">&lt;script&gt;alert(1)&lt;/script&gt;</th>",
        "<th scope=\"row\" class=\"name\">&quot;&gt;&lt;img src=x onerror=alert(1)&gt;</th>",
        "<th scope=\"row\" class=\"name\">&amp;amp;</th>",
        // Each game's players by name, in its row.
        "<b>Leading:</b> &lt;script&gt;alert(1)&lt;/script&gt;; <b>Dead:</b> &quot;&gt;&lt;img "
        "src=x onerror=alert(1)&gt;, &amp;amp;</td></tr>",
        // Control bytes as the report shows them; code page 437 decoded.
        "<th scope=\"row\" class=\"name\">Ctl\?\?\?</th>",
        "<th scope=\"row\" class=\"name\">J\xC3\xA4rg \xC2\xA2</th>",
        // A share, drawn as a bar of its width inside its cell.
        "<td class=\"share\"><div class=\"bar\" style=\"--pct:99%\">99</div></td>",
        // Headings in words; the report's letters in the legend.
        "<th scope=\"col\">Game</th><th scope=\"col\">Type</th>",
        "<th scope=\"col\" class=\"num\">Average commendations</th>",
        "<dt>M/M</dt><dd>Min/Max Players Allowed \xE2\x80\x94 column Players</dd>",
        "<dt>AA</dt><dd>Average Armies \xE2\x80\x94 column Average armies</dd>",
        // A letter is looked up in its own table.
        "<dt>C</dt><dd># of cmd sets turned in \xE2\x80\x94 column Orders in</dd>",
        "<dt>C</dt><dd>Average Commandations \xE2\x80\x94 column Average commendations</dd>",
        "Generated on <time datetime=\"2026-12-25T04:30:00+00:00\">12-25-2026 at 04:30:00, "
        "UTC+00:00</time>",
        "Feud Hall BBS at 555-0142.</p>"}) {
    EXPECT_NE(page.find(escaped), std::string::npos) << escaped;
  }
  for (const char* absent : {"<script", "<img", "http:", "https:", "url(", "@import", "\x01"}) {
    EXPECT_EQ(page.find(absent), std::string::npos) << absent;
  }
  // The game's row: number, type, forts, players, orders in, the leader.
  EXPECT_NE(page.find("<tr><th scope=\"row\" class=\"num\">4</th><td class=\"kind\">Normal, "
                      "known</td><td class=\"num\">1</td><td class=\"num\">3</td><td "
                      "class=\"num\">2</td><td class=\"name\">&lt;script&gt;"),
            std::string::npos);
  // The leader's average of 210 armies in full (the report shows "10"),
  // then 42 countries, 6 commendations, the counts and the rank.
  EXPECT_NE(page.find("<td class=\"num\">210</td><td class=\"num\">42</td><td "
                      "class=\"num\">6</td><td class=\"num\">0</td><td class=\"num\">1</td>"),
            std::string::npos);
}

TEST(PublishedOutputsTest, EachPlayersRowHasTheAnchorOfItsNameAndEachTableAFramedRegion) {
  // Three players whose names differ only in case or a trailing blank.
  const std::vector<std::string> names = {"Bob", "bob", "Bob "};
  MemoryDirectory dir;
  dir.Files["ORB.EXE"] = "";
  dir.Files["ORB04.DAT"] = GameOf(names);
  FakeClock clock(12, 25, 2026, 4 * 3600 + 30 * 60);
  RunRecord run = RunWhole(dir, {"quiet", "--html", "page.html"}, clock);
  ASSERT_EQ(run.Status, 0) << run.Errors;
  const std::string& page = dir.Replaced["page.html"];
  for (const std::string& name : names) {
    EXPECT_NE(page.find("<tr id=\"" + PlayerAnchor(name) + "\"><th scope=\"row\" class=\"name\">" +
                        name + "</th>"),
              std::string::npos)
        << name;
  }
  for (const char* frame : {"<h2 id=\"games-heading\">Games</h2>\n<div class=\"scroll\" "
                            "tabindex=\"0\" role=\"region\" aria-labelledby=\"games-heading\">"
                            "<table id=\"games-table\">",
                            "<div class=\"scroll\" tabindex=\"0\" role=\"region\" "
                            "aria-labelledby=\"players-heading\"><table id=\"players-table\">"}) {
    EXPECT_NE(page.find(frame), std::string::npos) << frame;
  }
  EXPECT_NE(page.find("<h2 id=\"players-heading\">Players</h2>"), std::string::npos);
}

TEST(PublishedOutputsTest, TheDataHoldsTheFactsWithNamesAsTheReportShowsThem) {
  MemoryDirectory dir = HostileDirectory();
  FakeClock clock(12, 25, 2026, 4 * 3600 + 30 * 60);
  clock.SetUtcOffsetMinutes(-300);
  RunRecord run = RunWhole(dir, kBothOutputs, clock);
  ASSERT_EQ(run.Status, 0) << run.Errors;
  const std::string& text = dir.Replaced["data.json"];
  // No control byte is published, not even escaped.
  for (char c : text) EXPECT_TRUE(c == '\n' || static_cast<unsigned char>(c) >= 0x20) << int(c);
  EXPECT_EQ(text.find("\\u00"), std::string::npos);
  const nlohmann::json data = nlohmann::json::parse(text);
  EXPECT_EQ(data["format"], 2);
  EXPECT_EQ(data["version"], "1.10");
  EXPECT_EQ(data["generated"], "2026-12-25T04:30:00-05:00");
  const nlohmann::json& game = data["games"][0];
  EXPECT_EQ(game["number"], 4);
  EXPECT_EQ(game["kind"], "normal");
  EXPECT_EQ(game["visibility"], "known");
  EXPECT_EQ(game["forts"], 1);
  EXPECT_EQ(game["unlimitedForts"], false);
  EXPECT_TRUE(game["minimumPlayers"].is_null());
  EXPECT_TRUE(game["maximumPlayers"].is_null());
  EXPECT_EQ(game["playersJoined"], 3);
  EXPECT_EQ(game["commandSetsIn"], 2);
  EXPECT_EQ(game["class"], "active");
  ASSERT_EQ(game["slots"].size(), 3u);
  for (size_t s = 0; s < 3; ++s) {
    EXPECT_EQ(game["slots"][s]["slot"], s + 1);
    EXPECT_EQ(game["slots"][s]["name"], kHostileNames[s]);
    EXPECT_TRUE(game["slots"][s]["vote"].is_null());
  }
  EXPECT_EQ(game["slots"][0]["armies"], 210);
  EXPECT_EQ(game["slots"][0]["status"], "leading");
  EXPECT_EQ(game["slots"][1]["status"], "dead");
  EXPECT_EQ(game["leader"], nlohmann::json::parse(R"({"team": false, "slots": [1]})"));
  EXPECT_EQ(game["armyShare"], 99);
  EXPECT_EQ(game["countryShare"], 99);
  EXPECT_EQ(game["cells"][10], "Dead: \"so &a ");
  // Control bytes as the report shows them; code page 437 decoded.
  EXPECT_EQ(data["games"][1]["slots"][0]["name"], "Ctl???");
  EXPECT_EQ(data["games"][1]["slots"][1]["name"], "J\xC3\xA4rg \xC2\xA2");
  EXPECT_EQ(data["players"][0]["place"], 1);
  EXPECT_EQ(data["players"][0]["counts"],
            nlohmann::json::parse(R"({"needs": 0, "active": 1, "won": 0, "eliminated": 0})"));
}

TEST(PublishedOutputsTest, WithoutTheOptionsNothingElseIsWritten) {
  MemoryDirectory dir = HostileDirectory();
  RunRecord run = RunWhole(dir, {"quiet"});
  ASSERT_EQ(run.Status, 0);
  EXPECT_EQ(dir.Replaced["page.html"], "old page");
  EXPECT_EQ(dir.Replaced["data.json"], "old data");
  EXPECT_NE(dir.Report, "old report");
}

TEST(PublishedOutputsTest, AFailureBeforeThePutInPlaceLeavesEveryEarlierFile) {
  const std::vector<std::string> steps = {
      "create OF-STATS", "create page.html", "create data.json",  "write page.html",
      "write data.json", "prepare OF-STATS", "prepare page.html", "prepare data.json",
      "commit OF-STATS", "commit page.html", "commit data.json"};
  for (const std::string& step : steps) {
    SCOPED_TRACE(step);
    MemoryDirectory dir = HostileDirectory();
    dir.FailingStep = step;
    RunRecord run = RunWhole(dir, kBothOutputs);
    EXPECT_EQ(run.Status, 1);
    EXPECT_NE(run.Errors.find("Error: The file"), std::string::npos) << run.Errors;
    EXPECT_EQ(dir.Report, "old report");
    EXPECT_EQ(dir.Replaced["page.html"], "old page");
    EXPECT_EQ(dir.Replaced["data.json"], "old data");
    EXPECT_TRUE(dir.Pending.empty());
  }
}

TEST(PublishedOutputsTest, EveryFileIsWrittenAndMadeReadyBeforeAnyIsPutInPlace) {
  // The data fails when it is made ready, after the report and the page are
  // ready: neither of them is put in place.
  MemoryDirectory dir = HostileDirectory();
  dir.FailingStep = "prepare data.json";
  EXPECT_EQ(RunWhole(dir, kBothOutputs).Status, 1);
  EXPECT_EQ(dir.Report, "old report");
  EXPECT_FALSE(dir.ReportCommitted);
}

struct RefusedCase {
  const char* label;
  std::vector<std::string> arguments;
  std::string problem;
};

// Words that stand for the scratch game directory of a test, filled in by
// InGame: its folder's name, and the path of a file in it.
std::string FolderName() { return "<folder>"; }
std::string GamePath(const std::string& name) { return "<game>/" + name; }

std::string InGame(const ScratchDirectory& dir, std::string word) {
  for (const auto& [mark, value] :
       {std::pair<std::string, std::string>{"<folder>",
                                            dir.Path().substr(dir.Path().find_last_of("/\\") + 1)},
        std::pair<std::string, std::string>{"<game>", dir.Path()}}) {
    for (size_t at; (at = word.find(mark)) != std::string::npos;)
      word.replace(at, mark.size(), value);
  }
  return word;
}

TEST(PublishedOutputsTest, AWrongCommandLineShowsTheUsageAndTouchesNothing) {
  const std::vector<RefusedCase> cases = {
      {"misspelt option", {"--hlep"}, "of-stats: Unknown option --hlep.\n\nUsage: of-stats"},
      {"after the keywords", {"quiet", "--quiet"}, "of-stats: Unknown option --quiet."},
      {"missing value", {"--html"}, "of-stats: The option --html needs a value."},
      {"one file twice",
       {"--html", "x", "--json", "x"},
       "of-stats: The web page and the data cannot be one file (--html x, --json x)."},
      {"-C joined to its folder",
       {"quiet", "-C=games"},
       "of-stats: Unknown option -C=games: -C takes its value as the next word (-C games)."},
      {"a value that begins with a dash",
       {"--html", "-C", "games"},
       "of-stats: The option --html needs a value, and -C is none"},
  };
  for (const RefusedCase& c : cases) {
    SCOPED_TRACE(c.label);
    ScratchDirectory dir;
    dir.WriteFile("ORB.EXE", "");
    dir.WriteFile("OF-STATS", "earlier");
    FakeClock clock(12, 23, 2026, 50000);
    RunRecord run = RunWholeOnDisk(dir.Path(), c.arguments, clock, true);
    EXPECT_EQ(run.Status, 2);
    EXPECT_EQ(run.Output, "");  // not even the screen is cleared
    EXPECT_EQ(run.Errors.rfind(c.problem, 0), 0u) << run.Errors;
    EXPECT_NE(run.Errors.find("--directory DIR"), std::string::npos);
    EXPECT_EQ(dir.ReadFile("OF-STATS"), "earlier");
  }
}

// The game's files on disk, as a test leaves them to be compared.
std::string Contents(const ScratchDirectory& dir) {
  std::string all = dir.Listing();
  for (const char* name : {"ORB.EXE", "orb07.dat", "WINNERS.ORB", "OF-STATS"}) {
    all += std::string(name) + ": " + dir.ReadFile(name) + "\n";
  }
  return all;
}

TEST(PublishedOutputsTest, AnOutputThatIsAGameFileOrAnotherOutputIsRefusedOnDisk) {
  const std::vector<RefusedCase> cases = {
      {"the winners file",
       {"QUIET", "--json", "WINNERS.ORB"},
       "The data cannot be the game's file WINNERS.ORB (--json WINNERS.ORB)."},
      {"a game file in another case",
       {"--html", "ORB07.DAT", "quiet"},
       "The web page cannot be the game's file ORB07.DAT (--html ORB07.DAT)."},
      {"the program in lower case",
       {"--html=orb.exe"},
       "The web page cannot be the game's file ORB.EXE (--html orb.exe)."},
      {"a game file not made yet",
       {"--json", "orb37.dat"},
       "The data cannot be the game's file ORB37.DAT (--json orb37.dat)."},
      {"the report",
       {"--html", "OF-STATS"},
       "The web page cannot be the report OF-STATS (--html OF-STATS)."},
      {"the report's lock",
       {"--json", "of-stats.lock"},
       "The data cannot be the report's lock OF-STATS.lock (--json of-stats.lock)."},
      {"through ./",
       {"--html", "./WINNERS.ORB"},
       "The web page cannot be the game's file WINNERS.ORB (--html ./WINNERS.ORB)."},
      {"through ../ and the folder's name",
       {"--html", "../" + FolderName() + "/ORB.EXE"},
       "The web page cannot be the game's file ORB.EXE (--html ../"},
      {"through the absolute path",
       {"--json", GamePath("WINNERS.ORB")},
       "The data cannot be the game's file WINNERS.ORB (--json "},
      {"one file under two spellings",
       {"--html", "x.html", "--json", "./x.html"},
       "The web page and the data cannot be one file (--html x.html, --json ./x.html)."},
      {"one existing file under two spellings",
       {"--html", "old.html", "--json", GamePath("old.html")},
       "The web page and the data cannot be one file (--html old.html, --json "},
  };
  for (const RefusedCase& c : cases) {
    SCOPED_TRACE(c.label);
    ScratchDirectory dir;
    dir.WriteFile("ORB.EXE", "game");
    dir.WriteFile("orb07.dat", GameOf({"Zorro"}));
    dir.WriteFile("WINNERS.ORB", "1\r\nZorro\r\n");
    dir.WriteFile("OF-STATS", "earlier");
    dir.WriteFile("old.html", "old page");
    const std::string before = Contents(dir) + dir.ReadFile("old.html");
    std::vector<std::string> arguments = c.arguments;
    for (std::string& word : arguments) word = InGame(dir, word);
    FakeClock clock(12, 23, 2026, 50000);
    RunRecord run = RunWholeOnDisk(dir.Path(), arguments, clock, true);
    EXPECT_EQ(run.Status, 2);
    EXPECT_EQ(run.Output, "");
    EXPECT_EQ(run.Errors.rfind("of-stats: " + InGame(dir, c.problem), 0), 0u) << run.Errors;
    EXPECT_NE(run.Errors.find("Usage: of-stats"), std::string::npos);
    EXPECT_EQ(Contents(dir) + dir.ReadFile("old.html"), before);
  }
}

TEST(PublishedOutputsTest, TwoOutputsInTwoCasesAreOneFileWhereTheSystemFindsNamesInAnyCase) {
  ScratchDirectory dir;
  dir.WriteFile("ORB.EXE", "");
  RunRecord run =
      RunWholeOnDisk(dir.Path(), {"quiet", "--html", "Page.html", "--json", "page.HTML"});
#ifdef _WIN32
  EXPECT_EQ(run.Status, 2);
  EXPECT_EQ(run.Errors.rfind("of-stats: The web page and the data cannot be one file (--html "
                             "Page.html, --json page.HTML).\n",
                             0),
            0u)
      << run.Errors;
  EXPECT_EQ(dir.Listing(), "ORB.EXE\n");
#else
  EXPECT_EQ(run.Status, 0) << run.Errors;
  EXPECT_EQ(dir.Listing(), "OF-STATS\nORB.EXE\nPage.html\npage.HTML\n");
#endif
}

TEST(PublishedOutputsTest, TheShortHelpWordsShowTheUsage) {
  for (const char* word : {"-h", "/?", "--help"}) {
    SCOPED_TRACE(word);
    MemoryDirectory dir;
    RunRecord run = RunWhole(dir, {word, "--html", "page.html"});
    EXPECT_EQ(run.Status, 0);
    EXPECT_EQ(run.Output.rfind("Usage: of-stats [OPTION]... [DETAILED] [QUIET]\n", 0), 0u);
    for (const char* option : {"--directory DIR", "--html FILE", "--json FILE", "--version"}) {
      EXPECT_NE(run.Output.find(option), std::string::npos) << option;
    }
    EXPECT_FALSE(dir.ReportCommitted);
    EXPECT_TRUE(dir.Replaced.empty());
  }
}

TEST(PublishedOutputsTest, TheDirectoryOptionEntersItsFolderFirst) {
  MemoryDirectory dir = HostileDirectory();
  RunRecord run = RunWhole(dir, {"quiet", "-C", "/srv/orbis"});
  EXPECT_EQ(run.Status, 0) << run.Errors;
  EXPECT_EQ(testing::EnteredDirectory(), "/srv/orbis");
  EXPECT_TRUE(dir.ReportCommitted);

  MemoryDirectory other = HostileDirectory();
  FakeClock clock(12, 23, 2026, 50000);
  RunRecord refused = RunWhole(other, {"--directory", "missing"}, clock, true);
  EXPECT_EQ(refused.Status, 1);
  EXPECT_EQ(refused.Output, "");
  EXPECT_EQ(refused.Errors,
            "══> Error: The directory missing cannot be entered (No such file or directory).\n");
  EXPECT_EQ(other.Report, "old report");

  // A folder's name is shown as it was given, not decoded a second time.
  MemoryDirectory accented = HostileDirectory();
  RunRecord named = RunWhole(accented, {"--directory", "missing/Jeux été"}, clock, true);
  EXPECT_EQ(named.Status, 1);
  EXPECT_EQ(named.Errors,
            "══> Error: The directory missing/Jeux été cannot be entered (No such file or "
            "directory).\n");
}

TEST(PublishedOutputsTest, APageInAMissingFolderIsAnErrorStopNamingIt) {
  ScratchDirectory dir;
  dir.WriteFile("ORB.EXE", "");
  dir.WriteFile("OF-STATS", "earlier");
  RunRecord run = RunWholeOnDisk(dir.Path(), {"quiet", "--html", "nowhere/page.html"});
  EXPECT_EQ(run.Status, 1);
  EXPECT_NE(run.Errors.find("nowhere does not exist, so"), std::string::npos) << run.Errors;
  EXPECT_EQ(dir.ReadFile("OF-STATS"), "earlier");
  EXPECT_EQ(dir.Listing().find(".lock"), std::string::npos) << dir.Listing();
}

TEST(PublishedOutputsTest, TheThreeFilesAreReplacedTogetherOnDisk) {
  ScratchDirectory dir;
  dir.WriteFile("ORB.EXE", "");
  dir.WriteFile("ORB04.DAT", GameOf(kHostileNames));
  dir.WriteFile("page.html", "old page");
  RunRecord run = RunWholeOnDisk(dir.Path(), {"--html", "page.html", "QUIET", "--json", "d.json"});
  ASSERT_EQ(run.Status, 0) << run.Errors;
  EXPECT_EQ(dir.ReadFile("page.html").rfind("<!DOCTYPE html>", 0), 0u);
  // The data is compact: one line, no blank between its values.
  const std::string data = dir.ReadFile("d.json");
  EXPECT_EQ(data.rfind("{\"format\":2,\"version\":\"1.10\",\"generated\":\"", 0), 0u);
  EXPECT_EQ(data.find('\n'), data.size() - 1);
  EXPECT_EQ(dir.Listing().find(".lock"), std::string::npos) << dir.Listing();
}

}  // namespace
}  // namespace ofstats
