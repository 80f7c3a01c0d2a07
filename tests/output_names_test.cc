#include "files/output_names.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/error_stop.h"
#include "files/system_directory.h"
#include "support/fake_system_files.h"

namespace ofstats {
namespace {

using testing::FakeSystemFiles;
using testing::FileCall;

const RequestedOutput kPage{"--html", "web page", "page.html"};

RequestedOutput Page(const std::string& file) { return {"--html", "web page", file}; }
RequestedOutput Data(const std::string& file) { return {"--json", "data", file}; }
RequestedOutput News(const std::string& file) { return {"--news", "news bulletin", file}; }
RequestedOutput ColourNews(const std::string& file) {
  return {"--news-ansi", "colour bulletin", file};
}

// What the game directory "games" of `files` refuses of `outputs`.
std::string Refused(FakeSystemFiles& files, const std::vector<RequestedOutput>& outputs) {
  SystemDirectory directory(files, "games");
  return directory.RefusedOutput(outputs);
}

// The game directory "games" (/srv/orbis/games) with the game's files of a
// running game and an earlier report.
void MakeGame(FakeSystemFiles& files) {
  for (const char* name : {"ORB.EXE", "ORB07.DAT", "WINNERS.ORB", "OF-STATS"}) {
    files.Entries[std::string("games/") + name] = {FileKind::Regular, name, {}};
  }
  files.Entries["/var/www/index.html"] = {FileKind::Regular, "elsewhere", {}};
}

struct OutputCase {
  const char* label;
  std::vector<RequestedOutput> outputs;
  std::string refused;  // empty: the outputs may be written
  std::function<void(FakeSystemFiles&)> prepare = [](FakeSystemFiles&) {};
  bool anyCase = false;
};

TEST(OutputNamesTest, AnOutputIsNoFileOfTheGameNorAnotherOutputUnderAnySpelling) {
  const std::vector<OutputCase> cases = {
      {"a page and data beside the game", {kPage, Data("data.json")}, ""},
      {"files elsewhere", {Page("/var/www/page.html"), Data("../data.json")}, ""},
      {"a page that replaces an earlier one", {Page("/var/www/index.html")}, ""},
      {"the winners file",
       {Data("WINNERS.ORB")},
       "The data cannot be the game's file WINNERS.ORB (--json WINNERS.ORB)."},
      {"the game's program in another case",
       {Page("orb.exe")},
       "The web page cannot be the game's file ORB.EXE (--html orb.exe)."},
      {"a game file",
       {Page("Orb07.Dat")},
       "The web page cannot be the game's file ORB07.DAT (--html Orb07.Dat)."},
      {"a game file not made yet",
       {Page("ORB37.DAT")},
       "The web page cannot be the game's file ORB37.DAT (--html ORB37.DAT)."},
      {"the first game file",
       {Data("orb01.dat")},
       "The data cannot be the game's file ORB01.DAT (--json orb01.dat)."},
      {"the last game file",
       {Data("ORB50.DAT")},
       "The data cannot be the game's file ORB50.DAT (--json ORB50.DAT)."},
      {"no game has these numbers", {Page("ORB00.DAT"), Data("ORB51.DAT")}, ""},
      {"a longer name", {Page("ORB.EXE.html"), Data("WINNERS.ORB.json")}, ""},
      {"a game's name in another folder", {Page("/var/www/ORB.EXE")}, ""},
      {"the report",
       {Page("of-stats")},
       "The web page cannot be the report OF-STATS (--html of-stats)."},
      {"the report's lock",
       {Data("OF-STATS.LOCK")},
       "The data cannot be the report's lock OF-STATS.lock (--json OF-STATS.LOCK)."},
      {"the report's earlier version",
       {Page("OF-STATS.earlier")},
       "The web page cannot be the report's earlier version OF-STATS.earlier (--html "
       "OF-STATS.earlier)."},
      {"through ./",
       {Page("./ORB.EXE")},
       "The web page cannot be the game's file ORB.EXE (--html ./ORB.EXE)."},
      {"through its absolute path",
       {Page("/srv/orbis/games/WINNERS.ORB")},
       "The web page cannot be the game's file WINNERS.ORB (--html /srv/orbis/games/WINNERS.ORB)."},
      {"through ../ and the folder's name",
       {Data("../games/orb37.dat")},
       "The data cannot be the game's file ORB37.DAT (--json ../games/orb37.dat)."},
      {"through a link of a folder",
       {Page("/var/www/orbis/WINNERS.ORB")},
       "The web page cannot be the game's file WINNERS.ORB (--html /var/www/orbis/WINNERS.ORB).",
       [](FakeSystemFiles& files) { files.Links["/var/www/orbis"] = "/srv/orbis/games"; }},
      {"through a link of a folder, to a file not made yet",
       {Page("/var/www/orbis/ORB12.DAT")},
       "The web page cannot be the game's file ORB12.DAT (--html /var/www/orbis/ORB12.DAT).",
       [](FakeSystemFiles& files) { files.Links["/var/www/orbis"] = "/srv/orbis/games"; }},
      {"through a symbolic link",
       {Page("page.html")},
       "The web page cannot be the game's file ORB.EXE (--html page.html).",
       [](FakeSystemFiles& files) { files.Links["games/page.html"] = "games/ORB.EXE"; }},
      {"through a symbolic link to a file not made yet",
       {Page("page.html")},
       "The web page cannot be the game's file ORB44.DAT (--html page.html).",
       [](FakeSystemFiles& files) { files.Links["games/page.html"] = "games/orb44.dat"; }},
      {"through a hard link",
       {Data("/var/www/index.html")},
       "The data cannot be the game's file ORB07.DAT (--json /var/www/index.html).",
       [](FakeSystemFiles& files) { files.HardLinks["/var/www/index.html"] = "games/ORB07.DAT"; }},
      {"a game file that is a link elsewhere",
       {Page("/opt/orb/orb.exe")},
       "The web page cannot be the game's file ORB.EXE (--html /opt/orb/orb.exe).",
       [](FakeSystemFiles& files) {
         files.Entries["/opt/orb/orb.exe"] = {FileKind::Regular, "", {}};
         files.Links["games/ORB.EXE"] = "/opt/orb/orb.exe";
       }},
      {"a game file that is a link to a file not made yet",
       {Page("/opt/orb/ORB09.DAT")},
       "The web page cannot be the game's file ORB09.DAT (--html /opt/orb/ORB09.DAT).",
       [](FakeSystemFiles& files) {
         files.Entries["/opt/orb/readme"] = {FileKind::Regular, "", {}};
         files.Entries["games/orb09.dat"] = {FileKind::Regular, "", {}};
         files.Links["games/orb09.dat"] = "/opt/orb/orb09.dat";
       }},
      {"a name that Windows takes without its trailing dots and blanks",
       {Page("ORB37.DAT. .")},
       "The web page cannot be the game's file ORB37.DAT (--html ORB37.DAT. .)."},
      {"a stream of a game file",
       {Data("WINNERS.ORB::$DATA")},
       "The data cannot be the game's file WINNERS.ORB (--json WINNERS.ORB::$DATA)."},
      {"the game's program in another case, found in any case",
       {Page("ORB.exe")},
       "The web page cannot be the game's file ORB.EXE (--html ORB.exe).",
       [](FakeSystemFiles& files) {
         files.Entries.erase("games/ORB.EXE");
         files.Entries["games/orb.exe"] = {FileKind::Regular, "", {}};
       },
       true},
      {"one file for two outputs",
       {Page("x.html"), Data("x.html")},
       "The web page and the data cannot be one file (--html x.html, --json x.html)."},
      {"one file under two spellings",
       {Page("x.html"), Data("/srv/orbis/games/./x.html")},
       "The web page and the data cannot be one file (--html x.html, --json "
       "/srv/orbis/games/./x.html)."},
      {"one file under two spellings, through a link of a folder",
       {Page("/var/www/page.html"), Data("site/page.html")},
       "The web page and the data cannot be one file (--html /var/www/page.html, --json "
       "site/page.html).",
       [](FakeSystemFiles& files) { files.Links["games/site"] = "/var/www"; }},
      {"one existing file through a hard link",
       {Page("/var/www/index.html"), Data("copy.json")},
       "The web page and the data cannot be one file (--html /var/www/index.html, --json "
       "copy.json).",
       [](FakeSystemFiles& files) {
         files.Entries["games/copy.json"] = {FileKind::Regular, "", {}};
         files.HardLinks["games/copy.json"] = "/var/www/index.html";
       }},
      {"two outputs in two cases, where names are told apart by case",
       {Page("Page.html"), Data("page.HTML")},
       ""},
      {"two outputs in two cases, where names are found in any case",
       {Page("Page.html"), Data("page.HTML")},
       "The web page and the data cannot be one file (--html Page.html, --json page.HTML).",
       [](FakeSystemFiles&) {},
       true},
      {"the colour bulletin over the winners file",
       {ColourNews("Winners.Orb")},
       "The colour bulletin cannot be the game's file WINNERS.ORB (--news-ansi Winners.Orb)."},
      {"the two bulletins in two cases, where names are found in any case",
       {News("NEWS.ANS"), ColourNews("news.ans")},
       "The news bulletin and the colour bulletin cannot be one file (--news NEWS.ANS, "
       "--news-ansi news.ans).",
       [](FakeSystemFiles&) {},
       true},
      {"the lock of another output",
       {Page("page.html"), Data("page.html.lock")},
       "The data cannot be the lock of the web page (--json page.html.lock, --html page.html)."},
      {"an output whose lock is another output",
       {Page("./data.json.lock"), Data("data.json")},
       "The web page cannot be the lock of the data (--html ./data.json.lock, --json data.json)."},
      {"the earlier version of another output",
       {Page("page.html"), Data("page.html.earlier")},
       "The data cannot be the earlier version of the web page (--json page.html.earlier, --html "
       "page.html)."},
  };
  for (const OutputCase& c : cases) {
    SCOPED_TRACE(c.label);
    FakeSystemFiles files;
    files.AnyCase = c.anyCase;
    MakeGame(files);
    c.prepare(files);
    EXPECT_EQ(Refused(files, c.outputs), c.refused);
  }
}

TEST(OutputNamesTest, NoOutputAsksNothingOfTheSystem) {
  FakeSystemFiles files;
  MakeGame(files);
  EXPECT_EQ(Refused(files, {}), "");
  EXPECT_TRUE(files.Log.empty());
}

TEST(OutputNamesTest, TheFolderIsListedOnceForTheOutputsAndTheReading) {
  FakeSystemFiles files;
  MakeGame(files);
  files.Entries["games/orb12.dat"] = {FileKind::Regular, "game", {}};
  SystemDirectory directory(files, "games");
  EXPECT_EQ(directory.RefusedOutput(std::vector<RequestedOutput>{kPage}), "");
  EXPECT_NE(directory.OpenForReading("ORB12.DAT"), nullptr);
  EXPECT_EQ(directory.OpenForReading("ORB13.DAT"), nullptr);
  EXPECT_EQ(files.Calls(FileCall::List), 1);
}

TEST(OutputNamesTest, AnOutputThatCannotBeLookedAtIsAnErrorStopNamingIt) {
  // The entry, its folder, and for a link where it leads.
  for (FileCall call : {FileCall::EntryIdentityOf, FileCall::IdentityOf, FileCall::ResolveLinks}) {
    SCOPED_TRACE(testing::NameOf(call));
    FakeSystemFiles files;
    MakeGame(files);
    files.Links["/root/page.html"] = "/root/pages/page.html";
    files.FailAt(call, 1, {FailureKind::Permission, "Permission denied"});
    try {
      Refused(files, std::vector<RequestedOutput>{Page("/root/page.html")});
      ADD_FAILURE() << "no error stop";
    } catch (const ErrorStop& stop) {
      EXPECT_STREQ(stop.what(),
                   "The web page /root/page.html cannot be looked at (Permission denied); "
                   "nothing is written.");
    }
  }
}

TEST(OutputNamesTest, AGameFileThatCannotBeLookedAtIsComparedByItsName) {
  FakeSystemFiles files;
  MakeGame(files);
  // The outputs' entries are looked at first; the next is the first game
  // file's.
  files.FailAt(FileCall::EntryIdentityOf, 3, {FailureKind::Other, "Input/output error"});
  const std::vector<RequestedOutput> outputs{Page("page.html"), Data("orb.exe")};
  EXPECT_EQ(Refused(files, outputs),
            "The data cannot be the game's file ORB.EXE (--json orb.exe).");
  FakeSystemFiles again;
  MakeGame(again);
  again.FailAt(FileCall::EntryIdentityOf, 2, {FailureKind::Other, "Input/output error"});
  EXPECT_EQ(Refused(again, std::vector<RequestedOutput>{kPage}), "");
}

TEST(OutputNamesTest, EachNameIsLookedAtOnceAndOnlyALinkIsFollowed) {
  FakeSystemFiles files;
  MakeGame(files);  // four game files in the listing
  files.Links["games/ORB07.DAT"] = "/opt/orb/orb07.dat";
  files.Entries["/opt/orb/orb07.dat"] = {FileKind::Regular, "game", {}};
  EXPECT_EQ(Refused(files, {kPage, Data("/var/www/index.html")}), "");
  EXPECT_EQ(files.Calls(FileCall::EntryIdentityOf), 2 + 4);
  EXPECT_EQ(files.Calls(FileCall::ResolveLinks), 1);
  // The link's file; the folders games, /var/www and /opt/orb.
  EXPECT_EQ(files.Calls(FileCall::IdentityOf), 1 + 3);
  // A name the listing does not hold is not looked at.
  for (const std::string& call : files.Log) EXPECT_EQ(call.find("ORB08"), std::string::npos);
  // The game file the link leads to is still no output.
  FakeSystemFiles linked;
  MakeGame(linked);
  linked.Links["games/ORB07.DAT"] = "/opt/orb/orb07.dat";
  linked.Entries["/opt/orb/orb07.dat"] = {FileKind::Regular, "game", {}};
  EXPECT_EQ(Refused(linked, std::vector<RequestedOutput>{Data("/opt/orb/orb07.dat")}),
            "The data cannot be the game's file ORB07.DAT (--json /opt/orb/orb07.dat).");
}

TEST(OutputNamesTest, AFolderThatCannotBeListedStillHasItsGameFilesOfTheExactName) {
  FakeSystemFiles files;
  MakeGame(files);
  files.FailAt(FileCall::List, 1, {FailureKind::Permission, "Permission denied"});
  files.HardLinks["/var/www/index.html"] = "games/WINNERS.ORB";
  EXPECT_EQ(Refused(files, std::vector<RequestedOutput>{Page("/var/www/index.html")}),
            "The web page cannot be the game's file WINNERS.ORB (--html /var/www/index.html).");
}

TEST(OutputNamesTest, AnOutputIsTakenFromTheGameDirectoryUnlessItStartsAtARoot) {
  FakeSystemFiles files;
  EXPECT_EQ(OutputPath(files, "games", "page.html"), "games/page.html");
  EXPECT_EQ(OutputPath(files, "games", "../page.html"), "games/../page.html");
  EXPECT_EQ(OutputPath(files, "games", "/srv/page.html"), "/srv/page.html");
  EXPECT_EQ(OutputPath(files, "games", "C:\\www\\page.html"), "C:\\www\\page.html");
  EXPECT_EQ(OutputPath(files, "games", "c:/www/page.html"), "c:/www/page.html");
  EXPECT_EQ(OutputPath(files, "games", "\\\\host\\share\\page.html"), "\\\\host\\share\\page.html");
  EXPECT_EQ(OutputPath(files, "games", "C:page.html"), "games/C:page.html");
}

}  // namespace
}  // namespace ofstats
