// The winners file: number and name line pairs, read once for the names
// of the roster.
#include "ranking/winners_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "common/error_stop.h"
#include "platform/disk_directory.h"
#include "support/memory_file.h"
#include "support/scratch_directory.h"

namespace ofstats {

// Found by GoogleTest for the tests' names and messages.
void PrintTo(const LineEndSearch* search, std::ostream* out) { *out << search->Name; }

namespace {

using testing::MemoryFile;
using testing::ScratchDirectory;

float RankIn(const ScratchDirectory& dir, const std::string& name, const LineEndSearch& search) {
  DiskDirectory directory(dir.Path());
  WinnersFile winners(directory, {name}, search);
  return winners.LookUpRank(name);
}

// A directory whose only file is the winners file, handed out by `open`
// (which the test keeps hold of to see how it was read).
class WinnersOnlyDirectory : public Directory {
 public:
  explicit WinnersOnlyDirectory(MemoryFile* file) : file_(file) {}
  std::unique_ptr<InputFile> OpenForReading(const std::string& upperName) override {
    if (upperName != kWinnersFileName || file_ == nullptr) return nullptr;
    ++opened;
    return std::unique_ptr<InputFile>(new Borrowed(*file_));
  }
  std::unique_ptr<InputFile> OpenPathForReading(const std::string&, const std::string&) override {
    return nullptr;
  }
  std::unique_ptr<OutputSet> StartOutputs() override { return nullptr; }
  int opened = 0;

 private:
  // Reads from the test's file without owning it.
  class Borrowed : public InputFile {
   public:
    explicit Borrowed(MemoryFile& file) : file_(file) {}
    size_t Read(char* buffer, size_t size) override { return file_.Read(buffer, size); }
    size_t ReadAt(char* buffer, size_t size, uint64_t offset) override {
      return file_.ReadAt(buffer, size, offset);
    }
    const std::string& Name() const override { return file_.Name(); }
    FileStamp Stamp() override { return file_.Stamp(); }

   private:
    MemoryFile& file_;
  };
  MemoryFile* file_;
};

// The ranks of `names`, looked up in that order, from `file`.
std::vector<float> RanksOf(MemoryFile& file, const std::vector<std::string>& names,
                           const LineEndSearch& search) {
  WinnersOnlyDirectory directory(&file);
  WinnersFile winners(directory, names, search);
  std::vector<float> ranks;
  for (const std::string& name : names) ranks.push_back(winners.LookUpRank(name));
  EXPECT_EQ(directory.opened, 1);
  return ranks;
}

class WinnersFileTest : public ::testing::TestWithParam<const LineEndSearch*> {
 protected:
  const LineEndSearch& Search() const { return *GetParam(); }
  float RankIn(const ScratchDirectory& dir, const std::string& name) {
    return ofstats::RankIn(dir, name, Search());
  }
  std::vector<float> RanksOf(MemoryFile& file, const std::vector<std::string>& names) {
    return ofstats::RanksOf(file, names, Search());
  }
};

// Each test runs with every way of finding the line ends that this
// processor runs.
INSTANTIATE_TEST_SUITE_P(Searches, WinnersFileTest, ::testing::ValuesIn(SupportedLineEndSearches()),
                         [](const ::testing::TestParamInfo<const LineEndSearch*>& param) {
                           // A test's name takes no "-".
                           std::string name(param.param->Name);
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

TEST_P(WinnersFileTest, MissingFileGivesZero) {
  ScratchDirectory dir;
  EXPECT_EQ(RankIn(dir, "Zorro"), 0.0f);
  EXPECT_EQ(RankIn(dir, ""), 0.0f);
}

struct LookUpCase {
  const char* what;
  std::string file;
  std::string name;
  float rank;
};

void PrintTo(const LookUpCase& c, std::ostream* out) { *out << c.what; }

class WinnersFileLookUpTest : public ::testing::TestWithParam<LookUpCase> {};

TEST_P(WinnersFileLookUpTest, FindsTheRankOfTheFirstMatchingPair) {
  const LookUpCase& c = GetParam();
  ScratchDirectory dir;
  dir.WriteFile("WINNERS.ORB", c.file);
  for (const LineEndSearch* search : SupportedLineEndSearches()) {
    EXPECT_EQ(RankIn(dir, c.name, *search), c.rank) << c.what << ", " << search->Name;
  }
}

const std::string kThreePairs = "3\r\nMongoose\r\n1\r\nZorro\r\n6\r\nAnna Bell\r\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, WinnersFileLookUpTest,
    ::testing::Values(
        LookUpCase{"empty file", "", "Zorro", 0}, LookUpCase{"empty file, empty name", "", "", 0},
        LookUpCase{"only a line end", "\r\n", "", 0},
        LookUpCase{"first pair", kThreePairs, "Mongoose", 3},
        LookUpCase{"middle pair", kThreePairs, "Zorro", 1},
        LookUpCase{"last pair", kThreePairs, "Anna Bell", 6},
        LookUpCase{"no pair names the player", kThreePairs, "Kestrel", 0},
        LookUpCase{"the first of several pairs counts",
                   "4\r\nZorro\r\n9\r\nZorro\r\n2\r\nZorro\r\n", "Zorro", 4},
        LookUpCase{"a later duplicate does not hide an earlier one",
                   "5\r\nKestrel\r\n8\r\nZorro\r\n3\r\nKestrel\r\n", "Kestrel", 5},
        LookUpCase{"last pair without a final line end", "1\r\nZorro\r\n7\r\nDuke Ellis",
                   "Duke Ellis", 7},
        LookUpCase{"other letter case", "4\r\nzorro\r\n", "Zorro", 0},
        LookUpCase{"upper case only", "4\r\nZORRO\r\n", "Zorro", 0},
        LookUpCase{"trailing blank in the file", "4\r\nZorro \r\n", "Zorro", 0},
        LookUpCase{"trailing blank in the name", "4\r\nZorro\r\n", "Zorro ", 0},
        LookUpCase{"leading blank in the file", "4\r\n Zorro\r\n", "Zorro", 0},
        LookUpCase{"blanks belong to the name", "4\r\n Zorro \r\n", " Zorro ", 4},
        LookUpCase{"number line with leading blanks", "   12\r\nZorro\r\n", "Zorro", 12},
        LookUpCase{"number line with blanks inside the digits", " 1 2\r\nZorro\r\n", "Zorro", 12},
        LookUpCase{"a fraction is kept", "2.5\r\nZorro\r\n", "Zorro", 2.5f},
        LookUpCase{"number line beginning with a letter", "x12\r\nZorro\r\n", "Zorro", 0},
        LookUpCase{"a letter pair still counts as the first match", "R7\r\nZorro\r\n5\r\nZorro\r\n",
                   "Zorro", 0},
        LookUpCase{"pairs are counted from the first line: a name is no number",
                   "7\r\n8\r\nZorro\r\n9\r\n", "8", 7},
        LookUpCase{"pairs are counted from the first line: a number line is no name",
                   "7\r\n8\r\nZorro\r\n9\r\n", "Zorro", 0},
        LookUpCase{"unpaired last number line ends the list", "1\r\nMongoose\r\n5\r\n", "", 0},
        LookUpCase{"unpaired last line equal to the name is no match", "1\r\nMongoose\r\nZorro\r\n",
                   "Zorro", 0},
        LookUpCase{"unpaired last line without line end equal to the name",
                   "1\r\nMongoose\r\nZorro", "Zorro", 0},
        LookUpCase{"an empty name line matches the empty name", "6\r\n\r\n", "", 6},
        LookUpCase{"a line feed alone is part of the line's text", "3\r\nZo\nrro\r\n", "Zo\nrro",
                   3},
        LookUpCase{"line feeds alone: the whole file is one line", "3\nZorro\n", "Zorro", 0},
        LookUpCase{"line feeds alone: not even the text after the first feed", "3\nZorro", "Zorro",
                   0},
        LookUpCase{"a bare carriage return ends a line", "3\rZorro\r", "Zorro", 3},
        LookUpCase{"code page 437 bytes compare as bytes", "11\r\nJos\x82 M\x81ller\r\n",
                   "Jos\x82 M\x81ller", 11}));

TEST_P(WinnersFileTest, LowerCaseFileNameIsFound) {
  ScratchDirectory dir;
  dir.WriteFile("winners.orb", "6\r\nZorro\r\n");
  EXPECT_EQ(RankIn(dir, "Zorro"), 6.0f);
}

TEST_P(WinnersFileTest, ExactUpperCaseNameIsPreferredOverOtherCases) {
  ScratchDirectory dir;
  dir.WriteFile("Winners.orb", "2\r\nZorro\r\n");
  dir.WriteFile("WINNERS.ORB", "8\r\nZorro\r\n");
  EXPECT_EQ(RankIn(dir, "Zorro"), 8.0f);
}

TEST_P(WinnersFileTest, DirectoryOfThatNameCountsAsMissing) {
  ScratchDirectory dir;
  ASSERT_TRUE(std::filesystem::create_directory(dir.PathOf("WINNERS.ORB")));
  EXPECT_EQ(RankIn(dir, "Zorro"), 0.0f);
  EXPECT_EQ(RankIn(dir, ""), 0.0f);
}

TEST_P(WinnersFileTest, FileIsReadOnceOnTheFirstLookUp) {
  ScratchDirectory dir;
  DiskDirectory directory(dir.Path());
  dir.WriteFile("WINNERS.ORB", "3\r\nZorro\r\n");
  WinnersFile winners(directory, {"Zorro", "Raven"}, Search());
  dir.WriteFile("WINNERS.ORB", "9\r\nZorro\r\n5\r\nRaven\r\n");  // before the first lookup
  EXPECT_EQ(winners.LookUpRank("Zorro"), 9.0f);
  dir.WriteFile("WINNERS.ORB", "1\r\nZorro\r\n2\r\nRaven\r\n");  // after it: not seen
  EXPECT_EQ(winners.LookUpRank("Raven"), 5.0f);
  EXPECT_EQ(winners.LookUpRank("Zorro"), 9.0f);
  EXPECT_EQ(winners.LookUpRank("Nobody"), 0.0f);  // a name not given
}

TEST_P(WinnersFileTest, EveryNameGetsTheNumberOfItsOwnFirstPair) {
  MemoryFile file("WINNERS.ORB",
                  "4\r\nRaven\r\n7\r\nZorro\r\n2\r\nRaven\r\n9\r\nzorro\r\n"
                  "5\r\nZorro \r\n8\r\nAnna Bell\r\n6\r\nZorro\r\n1\r\nKestrel",
                  {5});
  EXPECT_EQ(RanksOf(file, {"Zorro", "Raven", "Anna Bell", "Kestrel", "zorro", "Zorro ", "Duke"}),
            (std::vector<float>{7, 4, 8, 1, 9, 5, 0}));
}

TEST_P(WinnersFileTest, AnUnpairedLastNumberLineEndsTheListForEveryName) {
  MemoryFile file("WINNERS.ORB", "3\r\nRaven\r\nZorro\r\n", {4});
  EXPECT_EQ(RanksOf(file, {"Raven", "Zorro"}), (std::vector<float>{3, 0}));
}

TEST_P(WinnersFileTest, LineFeedsInsideLinesBelongToTheirText) {
  MemoryFile file("WINNERS.ORB", "1\n2\r\nZo\nrro\r\n\n3\r\nRaven\r\n", {1});
  EXPECT_EQ(RanksOf(file, {"Zo\nrro", "Zorro", "Raven", "\nRaven"}),
            (std::vector<float>{12, 0, 3, 0}));
}

TEST_P(WinnersFileTest, ANameLineLongerThanEveryNameIsSkippedAcrossManyReads) {
  // The long line runs over many refills of the reader's buffer and begins
  // with a roster name; it is passed over, and the pairs after it count.
  const std::string longLine = "Zorro" + std::string(300000, 'x');
  for (size_t piece : {size_t{0}, size_t{4093}}) {
    SCOPED_TRACE(piece);
    MemoryFile file(
        "WINNERS.ORB",
        "5 0\r\n" + longLine + "\r\n6\r\nZorro\r\n7\r\n" + longLine + "\r\n8\r\nRaven\r\n",
        piece == 0 ? std::vector<size_t>{} : std::vector<size_t>{piece});
    EXPECT_EQ(RanksOf(file, {"Zorro", "Raven"}), (std::vector<float>{6, 8}));
  }
}

TEST_P(WinnersFileTest, ANumberLineLongerThanTheBufferKeepsItsNumber) {
  const std::string blanks(200000, ' ');
  MemoryFile file(
      "WINNERS.ORB",
      blanks + "1" + blanks + "2.5\r\nZorro\r\n" + std::string(100000, '0') + "42\r\nRaven\r\n",
      {70000});
  EXPECT_EQ(RanksOf(file, {"Zorro", "Raven"}), (std::vector<float>{12.5f, 42}));
}

TEST_P(WinnersFileTest, StopsReadingOnceEveryNameIsFound) {
  // The file fails past the pairs that name both players: it is never read
  // that far.
  const std::string found = "3\r\nRaven\r\n1\r\nZorro\r\n";
  MemoryFile file("WINNERS.ORB", found + "4\r\nRaven\r\n" + std::string(1000, 'x'), {8},
                  found.size() + 2);
  EXPECT_EQ(RanksOf(file, {"Zorro", "Raven"}), (std::vector<float>{1, 3}));
  EXPECT_LE(file.Reads(), found.size() / 8 + 1);
}

TEST_P(WinnersFileTest, DenseShortLinesKeepTheirPairing) {
  // Pairs of four to seven bytes: a block of the file holds a dozen name
  // lines. A number line that reads "Zorro" is no name; the first pair
  // naming each player counts, wherever in a block or a read it falls.
  std::string bytes;
  uint32_t seed = 12345;
  const auto filler = [&] {
    seed = seed * 1103515245 + 12345;
    const std::string names[] = {"", "a", "bc"};
    const std::string ends[] = {"\r", "\r\n"};
    bytes += std::to_string(seed >> 29) + ends[(seed >> 20) & 1];
    bytes += names[(seed >> 24) % 3] + ends[(seed >> 21) & 1];
  };
  for (int i = 0; i < 3001; ++i) filler();
  bytes += "Zorro\r\na\r";
  for (int i = 0; i < 40000; ++i) filler();
  bytes += "7\r\nZorro\r";
  for (int i = 0; i < 70000; ++i) filler();
  bytes += "2\r\nZorro\r\n9\rKestrel\r\n";
  for (int i = 0; i < 5; ++i) filler();
  ASSERT_GT(bytes.size(), size_t{2 * 256 * 1024});
  for (size_t piece : {size_t{0}, size_t{4093}}) {
    SCOPED_TRACE(piece);
    MemoryFile file("WINNERS.ORB", bytes,
                    piece == 0 ? std::vector<size_t>{} : std::vector<size_t>{piece});
    EXPECT_EQ(RanksOf(file, {"Zorro", "Kestrel", "Raven"}), (std::vector<float>{7, 9, 0}));
  }
}

TEST_P(WinnersFileTest, AReadErrorNamesTheFileAndTheLine) {
  // 14 bytes hold three whole lines; the fourth cannot be read.
  MemoryFile file("Winners.orb", "3\r\nRaven\r\n1\r\nZorro\r\n", {5}, 14);
  WinnersOnlyDirectory directory(&file);
  WinnersFile winners(directory, {"Zorro"}, Search());
  try {
    winners.LookUpRank("Zorro");
    ADD_FAILURE() << "no error stop";
  } catch (const ErrorStop& stop) {
    EXPECT_EQ(std::string(stop.what()), "Winners.orb, line 4: the disk cannot be read.");
  }
}

// What looking up `names` in `bytes`, which cannot be read past byte
// `failAfter`, gives: the first name's rank, or the error stop's text.
std::string LookUpOutcome(const std::string& bytes, size_t failAfter,
                          const std::vector<std::string>& names, const WinnersReading& reading) {
  MemoryFile file("WINNERS.ORB", bytes, {}, failAfter);
  WinnersOnlyDirectory directory(&file);
  WinnersFile winners(directory, names, reading);
  try {
    return std::to_string(winners.LookUpRank(names.front()));
  } catch (const ErrorStop& stop) {
    return stop.what();
  }
}

TEST_P(WinnersFileTest, AReadErrorInAnyPartNamesTheLineThatOnePartNames) {
  // Wherever the file stops being readable and wherever its parts begin,
  // reading it in parts fails, or does not, as reading it whole does. The
  // parts are read one after another, the last first, and side by side on
  // their threads for one edge in eight (starting threads is most of the
  // cost, and under an emulator dear).
  const std::string bytes = "3\r\nRaven\r\n1\rZorro\r\n\r\n5\r\nKestrel\r\n";
  for (const std::vector<std::string>& names :
       {std::vector<std::string>{"Kestrel", "Nobody"}, std::vector<std::string>{"Raven"},
        std::vector<std::string>{"Zorro"}}) {
    for (size_t failAfter = 0; failAfter < bytes.size(); ++failAfter) {
      const std::string whole = LookUpOutcome(bytes, failAfter, names, {.Search = &Search()});
      for (size_t parts = 2; parts <= kMostWinnersParts; ++parts) {
        for (uint64_t partBytes = 1; partBytes < bytes.size(); ++partBytes) {
          const WinnersReading reading{.Search = &Search(),
                                       .Parts = parts,
                                       .PartBytes = partBytes,
                                       .ReadBytes = 4,
                                       .LastPartFirst = (failAfter + partBytes) % 8 != 0};
          EXPECT_EQ(LookUpOutcome(bytes, failAfter, names, reading), whole)
              << names.front() << ", failing after " << failAfter << ", " << parts << " parts of "
              << partBytes;
        }
      }
    }
  }
}

TEST_P(WinnersFileTest, AMissingFileGivesZeroForEveryName) {
  WinnersOnlyDirectory directory(nullptr);
  WinnersFile winners(directory, {"Zorro", ""}, Search());
  EXPECT_EQ(winners.LookUpRank("Zorro"), 0.0f);
  EXPECT_EQ(winners.LookUpRank(""), 0.0f);
}

TEST_P(WinnersFileTest, FileIsNeverWritten) {
  ScratchDirectory dir;
  const std::string bytes = "1\r\nZorro\r\n2\r\nRaven";
  dir.WriteFile("WINNERS.ORB", bytes);
  RankIn(dir, "Raven");
  RankIn(dir, "nobody");
  EXPECT_EQ(dir.ReadFile("WINNERS.ORB"), bytes);
  EXPECT_EQ(dir.Listing(), "WINNERS.ORB\n");
}

TEST_P(WinnersFileTest, LongFileFindsItsLastPair) {
  // Longer than one read buffer, so pairs straddle the reads.
  std::string file;
  for (int i = 0; i < 20000; ++i)
    file += std::to_string(i % 50) + "\r\nPlayer " + std::to_string(i) + "\r\n";
  file += "42\r\nLast One\r\n";
  ScratchDirectory dir;
  dir.WriteFile("WINNERS.ORB", file);
  EXPECT_EQ(RankIn(dir, "Last One"), 42.0f);
  EXPECT_EQ(RankIn(dir, "Player 19999"), 49.0f);
  EXPECT_EQ(RankIn(dir, "Player 20000"), 0.0f);
}

}  // namespace
}  // namespace ofstats
