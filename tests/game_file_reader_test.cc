/*
 * Checks how the bytes of one game file become a table row, six player slots and a state code, and
 * how a directory of such files becomes a game table. The single-file tests fill a GameFileBuilder
 * and read its bytes from memory under a fixed clock, through ReadBytes or through
 * ErrorStopMessage when the text of a stop is wanted. The directory tests use AllGames: files are
 * written to a scratch directory first, then Read runs and copies the results into members for the
 * checks. Slots and countries are numbered from 1, so expected values kept in vectors are found at
 * s - 1.
 */
#include "games/game_file_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "common/error_stop.h"
#include "common/run_options.h"
#include "platform/disk_directory.h"
#include "support/fake_clock.h"
#include "support/game_file_builder.h"
#include "support/memory_file.h"
#include "support/scratch_directory.h"
#include "support/string_sink.h"

using ofstats::testing::StringSink;

namespace ofstats {
namespace {

using testing::FakeClock;
using testing::GameFileBuilder;
using testing::ScratchDirectory;

// The fake clock stands at noon of 06-15-2024, day number 14410 counted from
// 01-01-1985, so "today" is 14410.5.
FakeClock NoonClock() { return FakeClock(6, 15, 2024, 12 * 3600.0); }

// The progress message as the console shows it (UTF-8).
const std::string kProcessingLine = "\u2550\u2550> Processing ORBxx.DAT files:  ";

// Holds the three outputs that ReadGameFile fills through its parameters, so that a test can take
// them as one value.
struct ReadResult {
  GameRow row;
  GameSlots slots;
  std::string stateCode;
};

// Reads the bytes as if they were a file called name, handed over in pieces of chunk bytes. Row
// and slots start with their default values, and an ErrorStop passes through to the caller. The
// name matters because the error messages quote it.
ReadResult ReadBytes(const std::string& bytes, size_t chunk = 4096,
                     const std::string& name = "ORB07.DAT") {
  FakeClock clock = NoonClock();
  testing::MemoryFile file(name, bytes, {chunk});
  ReadResult result;
  ReadGameFile(file, clock, result.row, result.slots, result.stateCode);
  return result;
}

// The message of the error stop that reading `bytes` causes; fails the test
// when there is none.
std::string ErrorStopMessage(const std::string& bytes) {
  try {
    ReadBytes(bytes);
  } catch (const ErrorStop& stop) {
    return stop.what();
  }
  // ADD_FAILURE only records the failure; the fatal macros return without a value, so they can't
  // be used in a function that returns a string. The empty text then makes the caller's searches
  // for expected words fail as well.
  ADD_FAILURE() << "no error stop";
  return "";
}

// ---- The game code -------------------------------------------------------

struct CodeCase {
  std::string line;
  // minMax is three blanks where the code gives no player limits, so the text keeps its width.
  std::string forts, visibility, kind, minMax, state;
};

// The code is taken apart from the top: a text of four characters means forts "U" and takes 1000
// off, and what then exceeds 100 is a hidden game and loses 100. So "1126" gives 126, then 26,
// whose two digits become "2/6". Exactly 100 is not hidden and stays 100.
TEST(GameFileReaderTest, DecodesTheGameCode) {
  // The blank in " 126" makes the text four characters long, so 1000 is taken off although the
  // number is just 126, which gives -874. A code that loses nothing keeps its text, so " 4" and
  // the empty code come back unchanged. State 0 has the limits "3/3" although it is a single
  // digit.
  const std::vector<CodeCase> cases = {
      {"1126", "U", "H", "N", "2/6", "26"},
      {"104", "1", "H", "T", "   ", "4"},
      {"1000", "U", "K", "N", "3/3", "0"},
      {"100", "1", "K", "N", "   ", "100"},
      {"101", "1", "H", "N", "   ", "1"},
      {"36", "1", "K", "N", "3/6", "36"},
      {"0", "1", "K", "N", "3/3", "0"},
      {"3", "1", "K", "T", "   ", "3"},
      {"5", "1", "K", "T", "   ", "5"},
      {"1105", "U", "H", "T", "   ", "5"},
      // The length that marks forts is the raw text's, blanks included.
      {" 126", "U", "K", "N", "   ", "-874"},
      {"", "1", "K", "N", "   ", ""},
      {" 4", "1", "K", "N", " /4", " 4"},
  };
  for (const CodeCase& c : cases) {
    SCOPED_TRACE("game code \"" + c.line + "\"");
    GameCode code = DecodeGameCode(c.line);
    EXPECT_EQ(code.FortsAllowed, c.forts);
    EXPECT_EQ(code.Visibility, c.visibility);
    EXPECT_EQ(code.GameKind, c.kind);
    EXPECT_EQ(code.MinMaxPlayers, c.minMax);
    EXPECT_EQ(code.StateCode, c.state);
  }
}

// The number is padded to two digits: 9 gives "ORB09.DAT", while 10 needs no zero.
TEST(GameFileReaderTest, NamesTheGameFiles) {
  EXPECT_EQ(GameFileName(1), "ORB01.DAT");
  EXPECT_EQ(GameFileName(9), "ORB09.DAT");
  EXPECT_EQ(GameFileName(10), "ORB10.DAT");
  EXPECT_EQ(GameFileName(50), "ORB50.DAT");
}

// ---- One game file --------------------------------------------------------

TEST(GameFileReaderTest, ReadsTheRowAndTheSlotsOfAGame) {
  GameFileBuilder game;
  // 1104 less 1000 and 100 leaves state 4, an active team game.
  game.code = "1104";
  game.commandSets = "3";
  game.Slot(1).name = "Anna Bell";
  // The three values add up to 1.5 + 2 + 3.25 = 6.75, which a float holds exactly, so the test can
  // compare for equality.
  game.Slot(1).commendations[0] = "1.5";
  game.Slot(1).commendations[1] = "2";
  game.Slot(1).commendations[2] = "3.25";
  game.Slot(4).name = "Carl Dunn";
  game.Slot(4).commendations[2] = "-1";
  // The arguments are the country, its armies and its owner. Slot 1 gets two countries with 10 + 5
  // = 15 armies.
  game.Own(1, "10", "1");
  game.Own(2, "5", "1");
  game.Own(3, "7", "4");
  game.Own(4, "100", "0");   // no slot owns it
  game.Own(42, "2.5", "6");  // slot 6 is empty but still counts what it owns

  // Read whole and byte by byte: line ends that fall across reads change nothing.
  for (size_t chunk : {size_t{4096}, size_t{1}, size_t{7}}) {
    SCOPED_TRACE("read in pieces of " + std::to_string(chunk));
    ReadResult r = ReadBytes(game.Bytes(), chunk);
    EXPECT_EQ(r.stateCode, "4");
    EXPECT_EQ(r.row.GameKind, "T");
    EXPECT_EQ(r.row.Visibility, "H");
    EXPECT_EQ(r.row.FortsAllowed, "U");
    EXPECT_EQ(r.row.MinMaxPlayers, "   ");
    // Slot 6 owns a country but has no player, so just slots 1 and 4 count as joined.
    EXPECT_EQ(r.row.JoinedCount, 2);
    EXPECT_EQ(r.row.CommandSetsIn, 3);
    EXPECT_EQ(r.row.WinningPlayer, "");  // an active game shows no votes
    EXPECT_EQ(r.row.StatusText, "");
    EXPECT_EQ(r.row.ArmyPercent, 0);

    EXPECT_EQ(r.slots[1].PlayerName, "Anna Bell");
    EXPECT_EQ(r.slots[1].Commendations, 6.75f);
    EXPECT_EQ(r.slots[1].Armies, 15);
    EXPECT_EQ(r.slots[1].Countries, 2);
    EXPECT_EQ(r.slots[4].PlayerName, "Carl Dunn");
    EXPECT_EQ(r.slots[4].Commendations, -1);
    EXPECT_EQ(r.slots[4].Armies, 7);
    EXPECT_EQ(r.slots[4].Countries, 1);
    EXPECT_EQ(r.slots[6].PlayerName, "NONE");
    EXPECT_EQ(r.slots[6].Armies, 2.5f);
    EXPECT_EQ(r.slots[6].Countries, 1);
    for (int s : {2, 3, 5}) {
      EXPECT_EQ(r.slots[s].PlayerName, "NONE");
      EXPECT_EQ(r.slots[s].Armies, 0);
      EXPECT_EQ(r.slots[s].Countries, 0);
    }
    float countries = 0;
    for (int s = 1; s <= 6; ++s) countries += r.slots[s].Countries;
    EXPECT_EQ(countries, 4);  // 38 countries are owned by 0
  }
}

// 16777216 is 2 to the 24th, above which neighbouring floats lie 2 apart. The sum is about
// 16777216.3, so rounding it to a float drops the fraction and leaves 16777216.
TEST(GameFileReaderTest, SumsTheCommendationsOnceInSinglePrecision) {
  GameFileBuilder game;
  game.Slot(2).name = "Eve";
  game.Slot(2).commendations[0] = "0.1";
  game.Slot(2).commendations[1] = "0.2";
  game.Slot(2).commendations[2] = "16777216";
  ReadResult r = ReadBytes(game.Bytes());
  // Each number is single precision; the sum of the three is rounded once.
  double sum = static_cast<double>(0.1f) + static_cast<double>(0.2f) + 16777216.0;
  EXPECT_EQ(r.slots[2].Commendations, static_cast<float>(sum));
  EXPECT_EQ(r.slots[2].Commendations, 16777216.0f);
}

struct VotesCase {
  const char* label;
  std::string code;
  // Must hold six pairs, because the loop below reads positions 0 to 5.
  std::vector<std::pair<std::string, std::string>> slots;  // name, vote of slots 1 to 6
  std::string winningPlayer;
};

// A vote of "T" becomes Y and "F" becomes N; other texts go in unchanged, and each one is followed
// by a blank. The states 0, 3, 26 and 36 give a votes text, while 1, 5 and 100 leave it empty.
TEST(GameFileReaderTest, CollectsTheVotesOfAGameThatNeedsPlayers) {
  // "Votes: " is written along with the first occupied slot, so a game without players gives an
  // empty text and not a bare heading.
  const std::vector<VotesCase> cases = {
      {"first occupied slot starts the text; empty slots ignored",
       "0",
       {{"NONE", "T"}, {"Ann", "T"}, {"NONE", "F"}, {"Bob", "F"}, {"NONE", "T"}, {"NONE", "T"}},
       "Votes: Y N "},
      {"other texts are kept; an empty vote adds just a blank",
       "36",
       {{"Ann", "T"}, {"Bob", ""}, {"Cy", "X"}, {"Di", "t"}, {"Ed", "T "}, {"Fa", "TF"}},
       "Votes: Y  X t T  TF "},
      {"team game taking players",
       "3",
       {{"Ann", "F"}, {"Bob", "T"}, {"NONE", "T"}, {"NONE", "T"}, {"NONE", "T"}, {"NONE", "T"}},
       "Votes: N Y "},
      {"hidden game with forts",
       "1126",
       {{"Ann", "T"}, {"NONE", "T"}, {"NONE", "T"}, {"NONE", "T"}, {"NONE", "T"}, {"Bob", "T"}},
       "Votes: Y Y "},
      {"lower-case none and an empty name are players",
       "0",
       {{"none", "T"}, {"", "F"}, {"NONE ", "T"}, {"NONE", "T"}, {"NONE", "T"}, {"NONE", "T"}},
       "Votes: Y N Y "},
      {"no occupied slot",
       "0",
       {{"NONE", "T"}, {"NONE", "T"}, {"NONE", "T"}, {"NONE", "T"}, {"NONE", "T"}, {"NONE", "T"}},
       ""},
      {"active game",
       "1",
       {{"Ann", "T"}, {"Bob", "F"}, {"NONE", "T"}, {"NONE", "T"}, {"NONE", "T"}, {"NONE", "T"}},
       ""},
      {"finished team game",
       "5",
       {{"Ann", "T"}, {"Bob", "F"}, {"NONE", "T"}, {"NONE", "T"}, {"NONE", "T"}, {"NONE", "T"}},
       ""},
      {"code in no class",
       "100",
       {{"Ann", "T"}, {"Bob", "F"}, {"NONE", "T"}, {"NONE", "T"}, {"NONE", "T"}, {"NONE", "T"}},
       ""},
  };
  for (const VotesCase& c : cases) {
    SCOPED_TRACE(c.label);
    GameFileBuilder game;
    game.code = c.code;
    for (int s = 1; s <= 6; ++s) {
      game.Slot(s).name = c.slots[static_cast<size_t>(s - 1)].first;
      game.Slot(s).vote = c.slots[static_cast<size_t>(s - 1)].second;
    }
    EXPECT_EQ(ReadBytes(game.Bytes()).row.WinningPlayer, c.winningPlayer);
  }
}

// Case and blanks both count in the comparison, so "none", "NONE " and the empty name are players.
// That makes slots 2 to 5 occupied and the joined count 4.
TEST(GameFileReaderTest, OnlyTheExactTextNoneMarksAnEmptySlot) {
  GameFileBuilder game;
  game.Slot(1).name = "NONE";
  game.Slot(2).name = "none";
  game.Slot(3).name = "NONE ";
  game.Slot(4).name = "";
  game.Slot(5).name = " NONE";
  game.Slot(6).name = "NONE";
  ReadResult r = ReadBytes(game.Bytes());
  EXPECT_EQ(r.row.JoinedCount, 4);
  EXPECT_EQ(r.slots[2].PlayerName, "none");
  EXPECT_EQ(r.slots[3].PlayerName, "NONE ");
  EXPECT_EQ(r.slots[4].PlayerName, "");
  EXPECT_EQ(r.slots[5].PlayerName, " NONE");
  EXPECT_TRUE(IsEmptySlot(r.slots[1]));
  EXPECT_FALSE(IsEmptySlot(r.slots[2]));
  EXPECT_FALSE(IsEmptySlot(r.slots[3]));
  EXPECT_FALSE(IsEmptySlot(r.slots[4]));
}

// Names pass through byte for byte: outer and double blanks stay, and so do bytes above 127.
TEST(GameFileReaderTest, KeepsNamesAsTheyStand) {
  GameFileBuilder game;
  game.Slot(1).name = "  Anna  Bell  ";
  game.Slot(2).name = "Line\nFeed";  // a line feed not after a carriage return is text
  game.Slot(3).name = "\x8e\x99\xfe";
  ReadResult r = ReadBytes(game.Bytes());
  EXPECT_EQ(r.slots[1].PlayerName, "  Anna  Bell  ");
  EXPECT_EQ(r.slots[2].PlayerName, "Line\nFeed");
  EXPECT_EQ(r.slots[3].PlayerName, "\x8e\x99\xfe");
  EXPECT_EQ(r.row.JoinedCount, 3);
}

// Rounding half up is the floor of the value plus 0.5. For 2.5 days that is floor(3.0) = 3, for
// -0.6 it is floor(-0.1) = -1 and for -0.5 it is floor(0.0) = 0. Rounding halves away from zero
// would give -1 in the last case.
TEST(GameFileReaderTest, RoundsTheDaysSinceTheLastTurnHalfUp) {
  // Today is 14410.5; slots 1 to 6 took their last turns at these moments.
  const std::array<std::pair<std::string, float>, 6> turns = {{
      {"14408", 3},      // 2.5 days ago: a half goes up
      {"14411.1", -1},   // 0.6 days in the future
      {"14411", 0},      // half a day in the future: -0.5 goes up to 0
      {"14410.5", 0},    // this very moment
      {"14400.75", 10},  // 9.75 days ago
      {"", 14411},       // no number: day 0
  }};
  GameFileBuilder game;
  for (int s = 1; s <= 6; ++s) {
    game.Slot(s).name = "P" + std::to_string(s);
    game.Slot(s).lastTurn = turns[static_cast<size_t>(s - 1)].first;
  }
  game.Slot(6).name = "NONE";  // empty slots get their age too
  ReadResult r = ReadBytes(game.Bytes());
  for (int s = 1; s <= 6; ++s) {
    SCOPED_TRACE("last turn \"" + turns[static_cast<size_t>(s - 1)].first + "\"");
    EXPECT_EQ(r.slots[s].DaysSinceTurn, turns[static_cast<size_t>(s - 1)].second);
  }
}

struct OwnerRoundingCase {
  std::string owner;
  int slot;  // the slot that owns the country, 0 for none
};

// A half goes to the even neighbour, so 1.5 and 2.5 both give 2. Rounding comes before the range
// check: 6.5 becomes 6 and is accepted, although the number itself is above 6. Text after the
// number is ignored, so "3abc" is 3, and text without a number is 0, meaning no owner.
TEST(GameFileReaderTest, RoundsTheOwnerHalfToEven) {
  const std::vector<OwnerRoundingCase> cases = {
      {"6.5", 6},
      {"0.5", 0},
      {"1.5", 2},
      {"2.5", 2},
      {"-0.5", 0},
      {"-0.4", 0},
      {"5.6", 6},
      {" 3 ", 3},
      {"3abc", 3},
      {"", 0},
      {"none", 0},
      {"6.49", 6},
      // No digit in its number part: the text has the value 0.
      {"nan", 0},
      {"inf", 0},
  };
  for (const OwnerRoundingCase& c : cases) {
    SCOPED_TRACE("owner \"" + c.owner + "\"");
    GameFileBuilder game;
    // Country 20 is the one country given an owner here, so a slot shows either 9 armies and 1
    // country or nothing.
    game.Own(20, "9", c.owner);
    ReadResult r = ReadBytes(game.Bytes());
    // Checking all six slots also catches armies credited to a wrong slot.
    for (int s = 1; s <= 6; ++s) {
      EXPECT_EQ(r.slots[s].Armies, s == c.slot ? 9 : 0) << "slot " << s;
      EXPECT_EQ(r.slots[s].Countries, s == c.slot ? 1 : 0) << "slot " << s;
    }
  }
}

struct BadOwnerCase {
  std::string owner;
  int country;
};

// These owners lie outside 0 to 6 after rounding: 6.6 gives 7 and -0.51 gives -1, whereas 6.5 and
// -0.5 are accepted. Converting a value as large as 1e40 to an int is undefined in C++, so the
// range has to be checked before any such conversion.
TEST(GameFileReaderTest, StopsAtAnOwnerThatIsNoSlotNumber) {
  const std::vector<BadOwnerCase> cases = {
      {"7", 1}, {"-1", 3}, {"6.6", 12}, {"-0.51", 20}, {"1e40", 33}, {"-1E40", 41}, {"99", 42},
  };
  for (const BadOwnerCase& c : cases) {
    SCOPED_TRACE("owner \"" + c.owner + "\" of country " + std::to_string(c.country));
    GameFileBuilder game;
    game.Own(c.country, "5", c.owner);
    std::string message = ErrorStopMessage(game.Bytes());
    int line = 41 + 2 * (c.country - 1);
    EXPECT_NE(message.find("ORB07.DAT"), std::string::npos) << message;
    // The colon here and the blank after the country number below keep a longer number from
    // matching, as "country 4" would be found in "country 42".
    EXPECT_NE(message.find("line " + std::to_string(line) + ":"), std::string::npos) << message;
    EXPECT_NE(message.find("country " + std::to_string(c.country) + " "), std::string::npos)
        << message;
    EXPECT_NE(message.find("\"" + c.owner + "\""), std::string::npos) << message;
  }
}

TEST(GameFileReaderTest, IgnoresTheLinesAfterTheLast) {
  GameFileBuilder game;
  game.Slot(1).name = "Ann";
  game.Own(42, "8", "1");
  std::vector<std::string> lines = game.Lines();
  lines.insert(lines.end(), {"7", "owner 99", "NONE", "garbage"});
  ReadResult r = ReadBytes(GameFileBuilder::Join(lines, "\r\n"));
  EXPECT_EQ(r.slots[1].Armies, 8);
  EXPECT_EQ(r.slots[1].Countries, 1);
  EXPECT_EQ(r.row.JoinedCount, 1);
}

TEST(GameFileReaderTest, ALastLineWithoutLineEndStillCounts) {
  GameFileBuilder game;
  game.Own(42, "8", "3");
  std::string bytes = game.Bytes();
  // Cuts the two bytes of the last carriage return and line feed. The text left on that line must
  // still count, or the file would seem to have 122 lines.
  bytes.resize(bytes.size() - 2);  // no line end after the last owner
  ReadResult r = ReadBytes(bytes);
  EXPECT_EQ(r.slots[3].Armies, 8);
  EXPECT_EQ(r.slots[3].Countries, 1);
}

TEST(GameFileReaderTest, StopsWhenTheFileEndsEarly) {
  GameFileBuilder game;
  std::vector<std::string> lines = game.Lines();
  lines.pop_back();  // 122 lines
  std::string message = ErrorStopMessage(GameFileBuilder::Join(lines, "\r\n"));
  EXPECT_NE(message.find("ORB07.DAT"), std::string::npos) << message;
  EXPECT_NE(message.find("line 123"), std::string::npos) << message;
  EXPECT_NE(message.find("122 lines"), std::string::npos) << message;
  // The lines end properly here, so the message must not hint at wrong line ends.
  EXPECT_EQ(message.find("carriage return"), std::string::npos) << message;

  // An empty file ends before its first line.
  message = ErrorStopMessage("");
  EXPECT_NE(message.find("line 1:"), std::string::npos) << message;
  EXPECT_NE(message.find("0 lines"), std::string::npos) << message;
}

TEST(GameFileReaderTest, AFileOfLineFeedsAloneIsOneLineAndEndsEarly) {
  GameFileBuilder game;
  std::string message = ErrorStopMessage(game.Bytes("\n"));
  EXPECT_NE(message.find("ORB07.DAT"), std::string::npos) << message;
  EXPECT_NE(message.find("line 2:"), std::string::npos) << message;
  EXPECT_NE(message.find("1 line"), std::string::npos) << message;
  EXPECT_NE(message.find("carriage return and line feed"), std::string::npos) << message;
}

// ---- All game files -------------------------------------------------------

// Reads all games of a scratch directory and keeps the games read.
struct AllGames {
  ScratchDirectory scratch;
  // Declared before console, because members are built in this order and console writes to this
  // sink.
  StringSink sink;
  Console console{sink};
  FakeClock clock = NoonClock();
  GameTable table;
  std::vector<int> handled;
  // Keyed by game number, as is statesSeen. Looking up a game that was not read with [] adds a
  // default entry instead of failing.
  std::map<int, GameSlots> slotsSeen;
  std::map<int, std::string> statesSeen;

  void Write(int game, const GameFileBuilder& builder) const {
    scratch.WriteFile(GameFileName(game), builder.Bytes());
  }

  // Reads the directory as it stands, so the files have to be written first. Entries in handled
  // and the maps are added to those of an earlier call, so the results are clear after a single
  // Read.
  void Read(const RunOptions& options) {
    DiskDirectory directory(scratch.Path());
    Progress progress(console, clock, options.Quiet);
    try {
      table = ReadAllGames(directory, clock, progress);
    } catch (...) {
      // The reset makes PresentRows report no games after an error stop. The loop below is not
      // reached then, so handled and the maps gain nothing, and the exception goes on to the test.
      table = GameTable{};
      throw;
    }
    for (const GameStateAndSlots& game : table.Games) {
      handled.push_back(game.GameNumber);
      slotsSeen[game.GameNumber] = game.Slots;
      statesSeen[game.GameNumber] = game.StateCode;
    }
  }

  // A row belongs to a game when its GameKind is not empty. Row 0 is looked at too, although games
  // are numbered from 1, so a row filled there by mistake would show up.
  std::vector<int> PresentRows() const {
    std::vector<int> present;
    for (int g = 0; g <= kGameCount; ++g) {
      if (!table.Rows[static_cast<size_t>(g)].GameKind.empty()) present.push_back(g);
    }
    return present;
  }
};

// The default code 1 is an active game, so the row gets no votes text.
GameFileBuilder GameWithPlayer(const std::string& name, const std::string& code = "1") {
  GameFileBuilder game;
  game.code = code;
  game.Slot(1).name = name;
  return game;
}

// Files exist for two of the fifty games. A missing file leaves no number on the console, no entry
// in the table's games and no filled row.
TEST(GameFileReaderTest, ReadsOnlyTheGamesThatExist) {
  AllGames all;
  all.Write(3, GameWithPlayer("Ann", "4"));
  all.Write(12, GameWithPlayer("Bob", "36"));
  all.Read(RunOptions{});
  EXPECT_EQ(all.sink.text, kProcessingLine + "3 12 ");
  EXPECT_EQ(all.handled, (std::vector<int>{3, 12}));
  EXPECT_EQ(all.PresentRows(), (std::vector<int>{3, 12}));
  EXPECT_EQ(all.statesSeen[3], "4");
  EXPECT_EQ(all.statesSeen[12], "36");
  EXPECT_EQ(all.slotsSeen[3][1].PlayerName, "Ann");
  EXPECT_EQ(all.slotsSeen[12][1].PlayerName, "Bob");
  EXPECT_EQ(all.table.Rows[3].GameKind, "T");
  EXPECT_EQ(all.table.Rows[12].MinMaxPlayers, "3/6");
}

// Gives the numbers as the progress shows them, each followed by a blank: Numbers(3, 5) is "3 4 5
// ".
std::string Numbers(int first, int last) {
  std::string text;
  for (int g = first; g <= last; ++g) text += std::to_string(g) + " ";
  return text;
}

// The message is 33 columns wide, hence the indent. The numbers 1 to 17 take 9 * 2 + 8 * 3 = 42
// columns and bring the line to 75; "18 " no longer fits, so a new line begins. The next two lines
// hold 14 numbers of 3 columns, again 42. Width is counted in characters, not bytes: the two box
// characters take three bytes each in UTF-8.
TEST(GameFileReaderTest, WrapsTheProgressOfFiftyGamesUnderTheFirstNumber) {
  AllGames all;
  for (int g = 1; g <= kGameCount; ++g) all.Write(g, GameWithPlayer("P" + std::to_string(g)));
  all.Read(RunOptions{});
  const std::string indent(33, ' ');
  EXPECT_EQ(all.sink.text, kProcessingLine + Numbers(1, 17) + "\n" + indent + Numbers(18, 31) +
                               "\n" + indent + Numbers(32, 45) + "\n" + indent + Numbers(46, 50));
  EXPECT_EQ(all.handled.size(), 50u);
  EXPECT_EQ(all.PresentRows().size(), 50u);
}

TEST(GameFileReaderTest, QuietShowsNothingButReadsEveryGame) {
  AllGames all;
  for (int g = 1; g <= kGameCount; ++g) all.Write(g, GameWithPlayer("P" + std::to_string(g)));
  RunOptions quiet;
  quiet.Quiet = true;
  all.Read(quiet);
  EXPECT_EQ(all.sink.text, "");
  EXPECT_EQ(all.handled.size(), 50u);
  EXPECT_EQ(all.PresentRows().size(), 50u);
  EXPECT_EQ(all.slotsSeen[50][1].PlayerName, "P50");
  EXPECT_EQ(all.clock.Sleeps(), 0);
}

// File names are matched without regard to case. A directory that bears a game file's name is
// passed over as if the game were missing, with no number shown and no row.
TEST(GameFileReaderTest, FindsAFileNamedInAnotherCaseAndSkipsADirectory) {
  AllGames all;
  all.scratch.WriteFile("orb05.dat", GameWithPlayer("Lower").Bytes());
  ASSERT_TRUE(std::filesystem::create_directory(all.scratch.PathOf("ORB06.DAT")));
  all.Write(7, GameWithPlayer("Upper"));
  all.Read(RunOptions{});
  EXPECT_EQ(all.sink.text, kProcessingLine + "5 7 ");
  EXPECT_EQ(all.handled, (std::vector<int>{5, 7}));
  EXPECT_EQ(all.slotsSeen[5][1].PlayerName, "Lower");
  EXPECT_TRUE(all.table.Rows[6].GameKind.empty());
}

TEST(GameFileReaderTest, AnErrorStopNamesTheFileAsItIsOnDisk) {
  AllGames all;
  all.Write(1, GameWithPlayer("Ann"));
  std::vector<std::string> lines = GameWithPlayer("Bob").Lines();
  lines.resize(100);
  all.scratch.WriteFile("Orb02.Dat", GameFileBuilder::Join(lines, "\r\n"));
  all.Write(3, GameWithPlayer("Cy"));
  try {
    all.Read(RunOptions{});
    ADD_FAILURE() << "no error stop";
  } catch (const ErrorStop& stop) {
    std::string message = stop.what();
    EXPECT_NE(message.find("Orb02.Dat, line 101"), std::string::npos) << message;
    EXPECT_NE(message.find("100 lines"), std::string::npos) << message;
  }
  // The failing game's number was already shown; no later game was read.
  EXPECT_EQ(all.sink.text, kProcessingLine + "1 2 ");
}

// Game 1 loads every slot: 42 countries over 6 slots are 7 each, with 7 * 3 = 21 armies. If these
// totals were carried into the next game, slot 1 of game 3 would show 22 armies and 8 countries
// instead of 1 and 1.
TEST(GameFileReaderTest, SlotsStartEmptyForEveryGame) {
  AllGames all;
  GameFileBuilder first = GameWithPlayer("Ann");
  // (k - 1) % 6 + 1 deals the countries out in turn: country 6 goes to slot 6 and country 7 to
  // slot 1 again.
  for (int k = 1; k <= 42; ++k) first.Own(k, "3", std::to_string((k - 1) % 6 + 1));
  first.Slot(1).commendations[0] = "5";
  all.Write(1, first);
  // Game 2 is missing; game 3 gives every slot one country of its own.
  GameFileBuilder third = GameWithPlayer("Bob");
  for (int s = 1; s <= 6; ++s) third.Own(s, "1", std::to_string(s));
  all.Write(3, third);
  all.Read(RunOptions{});
  // An assertion, since the checks below would read default entries from the map if a game were
  // missing.
  ASSERT_EQ(all.handled, (std::vector<int>{1, 3}));
  EXPECT_EQ(all.slotsSeen[1][1].Armies, 21);
  EXPECT_EQ(all.slotsSeen[1][1].Countries, 7);
  for (int s = 1; s <= 6; ++s) {
    SCOPED_TRACE("slot " + std::to_string(s));
    EXPECT_EQ(all.slotsSeen[3][s].Armies, 1);
    EXPECT_EQ(all.slotsSeen[3][s].Countries, 1);
    EXPECT_EQ(all.slotsSeen[3][s].Commendations, 0);
  }
  EXPECT_EQ(all.slotsSeen[3][1].PlayerName, "Bob");
  EXPECT_EQ(all.table.Rows[3].JoinedCount, 1);
}

// ---- The longest line --------------------------------------------------

TEST(GameFileReaderTest, ALineOf4096CharactersIsReadAndOneMoreStops) {
  // Piece 0 stands for a read of 100000 bytes, more than the whole file. With 1000 the long line
  // is spread over several reads, so the limit has to hold for the line put together from them.
  for (size_t piece : {size_t{0}, size_t{1000}}) {
    SCOPED_TRACE(piece);
    GameFileBuilder game = GameWithPlayer(std::string(4096, 'n'));
    EXPECT_EQ(ReadBytes(game.Bytes(), piece == 0 ? 100000 : piece).slots[1].PlayerName.size(),
              4096u);
    game.Slot(2).name = std::string(4097, 'n');
    std::string message;
    try {
      ReadBytes(game.Bytes(), piece == 0 ? 100000 : piece);
    } catch (const ErrorStop& stop) {
      message = stop.what();
    }
    // If the reader does not stop, message is still empty and this comparison fails.
    EXPECT_EQ(message, "ORB07.DAT, line 9: the line is longer than 4096 characters.");
  }
}

// With pieces of 1024 bytes the limit of 4096 is passed in the fifth read, whereas the whole text
// would take 51200 reads. The bound of 20 leaves some room for how the reader fetches its data.
TEST(GameFileReaderTest, ReadingALongLineStopsSoonAfterTheLimit) {
  // A line of 50 MB (one line of line feeds alone): the reader gives up
  // after a few reads instead of holding it.
  std::string bytes(50 * 1024 * 1024, 'a');
  for (size_t i = 10; i < bytes.size(); i += 10) bytes[i] = '\n';
  testing::MemoryFile file("orb07.dat", std::move(bytes), {1024});
  FakeClock clock = NoonClock();
  ReadResult result;
  try {
    ReadGameFile(file, clock, result.row, result.slots, result.stateCode);
    ADD_FAILURE() << "no error stop";
  } catch (const ErrorStop& stop) {
    EXPECT_EQ(std::string(stop.what()),
              "orb07.dat, line 1: the line is longer than 4096 characters. Its lines end with "
              "line feeds alone; they must end with carriage return and line feed.");
  }
  EXPECT_LE(file.Reads(), 20u);
}

}  // namespace
}  // namespace ofstats
