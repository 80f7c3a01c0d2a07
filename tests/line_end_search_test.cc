// The ways of finding the winners file's line ends: the table and its
// choice by name, and every way this processor runs held against the plain
// reading of the file on the same inputs.
#include "ranking/line_end_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "ranking/winners_file.h"
#include "support/memory_directory.h"
#include "support/plain_winners_reading.h"

namespace ofstats {
namespace {

using testing::MemoryDirectory;
using testing::PlainRankOf;
using testing::WinnersLines;

TEST(LineEndSearchTest, TheTableNamesEachWayOnceAndEndsWithThePlainOne) {
  const std::span<const LineEndSearch> table = LineEndSearches();
  ASSERT_FALSE(table.empty());
  std::set<std::string_view> names;
  for (const LineEndSearch& search : table) {
    EXPECT_TRUE(names.insert(search.Name).second) << search.Name;
    const std::set<std::string_view> known = {"plain", "plain-lengths", "sse2", "avx2"};
    EXPECT_TRUE(known.count(search.Name) == 1) << search.Name;
  }
  EXPECT_EQ(&PlainLineEndSearch(), &table.back());
  EXPECT_EQ(PlainLineEndSearch().Name, "plain");
  EXPECT_TRUE(PlainLineEndSearch().Supported());
  // The fastest is the first that this processor runs.
  EXPECT_EQ(&FastestLineEndSearch(), SupportedLineEndSearches().front());
  EXPECT_EQ(SupportedLineEndSearches().back(), &PlainLineEndSearch());
}

TEST(LineEndSearchTest, ANameGivesItsWayWhereTheProcessorRunsIt) {
  for (const LineEndSearch& search : LineEndSearches()) {
    const LineEndSearch& named = LineEndSearchNamed(search.Name);
    EXPECT_EQ(&named, search.Supported() ? &search : &FastestLineEndSearch()) << search.Name;
  }
}

TEST(LineEndSearchTest, ANameThatCannotBeFollowedGivesTheFastest) {
  for (std::string_view name : {"", "PLAIN", "plain ", "avx512", "neon", "avx2-lengths"}) {
    EXPECT_EQ(&LineEndSearchNamed(name), &FastestLineEndSearch()) << '"' << name << '"';
  }
}

// Bit i for each carriage return at block[i], one byte at a time.
uint64_t CarriageReturnsOneByOne(const char* block) {
  uint64_t bits = 0;
  for (size_t i = 0; i < kSearchBlock; ++i) {
    if (block[i] == '\r') bits |= uint64_t{1} << i;
  }
  return bits;
}

TEST(LineEndSearchTest, EveryBlockSearchFindsEachCarriageReturnAndNoOtherByte) {
  std::vector<std::string> blocks = {std::string(kSearchBlock, '\r'),
                                     std::string(kSearchBlock, '\n')};
  for (size_t at = 0; at < kSearchBlock; ++at) {
    // One carriage return among bytes that differ from it in one bit (or
    // only in the high bit), which a test of whole words could mistake.
    std::string block(kSearchBlock, '\x8D');
    for (size_t i = 0; i < kSearchBlock; i += 3) block[i] = '\x0C';
    block[at] = '\r';
    blocks.push_back(block);
  }
  uint32_t seed = 2024;
  for (int n = 0; n < 200; ++n) {
    std::string block;
    for (size_t i = 0; i < kSearchBlock; ++i) {
      seed = seed * 1103515245 + 12345;
      const char bytes[] = {'\r', '\n', 'a', '\x8D', '\x0C', '\x0E', '\0', '\xFF'};
      block += bytes[(seed >> 16) % 8];
    }
    blocks.push_back(block);
  }
  for (const LineEndSearch* search : SupportedLineEndSearches()) {
    for (const std::string& block : blocks) {
      EXPECT_EQ(search->CarriageReturnsIn(block.data()), CarriageReturnsOneByOne(block.data()))
          << search->Name;
    }
  }
}

// A winners file, and the names looked up in it all at once (when none are
// given, those of NameSetsFor).
struct FileCase {
  const char* what;
  std::string bytes;
  std::vector<std::string> names = {};
};

void PrintTo(const FileCase& c, std::ostream* out) { *out << c.what; }

// The names to look up: lines of every kind from the file (so that most are
// found, some as number lines that are no names), and two it lacks.
std::vector<std::string> NamesFor(const std::vector<std::string>& lines) {
  std::set<std::string> names = {"", "Nobody"};
  const size_t step = lines.size() / 300 + 1;  // a roster holds at most 300
  for (size_t i = 0; i < lines.size(); i += step) names.insert(lines[i]);
  for (size_t i = lines.size() > 10 ? lines.size() - 10 : 0; i < lines.size(); ++i) {
    names.insert(lines[i]);
  }
  return {names.begin(), names.end()};
}

// The sets of names to look up in a file, each in a reading of its own:
// those of NamesFor, and the same without the empty name, with which the
// filter tests no column of the lines (every name must reach back to it).
std::vector<std::vector<std::string>> NameSetsFor(const FileCase& c,
                                                  const std::vector<std::string>& lines) {
  if (!c.names.empty()) return {c.names};
  std::vector<std::string> names = NamesFor(lines);
  std::vector<std::string> withoutEmpty;
  for (const std::string& name : names) {
    if (!name.empty()) withoutEmpty.push_back(name);
  }
  return {names, withoutEmpty};
}

class LineEndSearchFileTest : public ::testing::TestWithParam<FileCase> {};

TEST_P(LineEndSearchFileTest, EveryWayGivesTheRanksOfThePlainReading) {
  const FileCase& c = GetParam();
  const std::vector<std::string> lines = WinnersLines(c.bytes);
  // Read whole, and in pieces that put the line ends on the edges of reads
  // (the smallest only for files that are not large).
  std::vector<std::vector<size_t>> pieceSizes = {{}, {4093}};
  if (c.bytes.size() < 100000) pieceSizes.push_back({3, 1, 7, 2, 65});
  for (const std::vector<std::string>& names : NameSetsFor(c, lines)) {
    std::vector<float> expected;
    for (const std::string& name : names) expected.push_back(PlainRankOf(lines, name));
    for (const LineEndSearch* search : SupportedLineEndSearches()) {
      for (const std::vector<size_t>& pieces : pieceSizes) {
        MemoryDirectory directory;
        directory.Files[kWinnersFileName] = c.bytes;
        directory.ReadPieces = pieces;
        WinnersFile winners(directory, names, *search);
        for (size_t n = 0; n < names.size(); ++n) {
          EXPECT_EQ(winners.LookUpRank(names[n]), expected[n])
              << search->Name << ", pieces of " << (pieces.empty() ? 0 : pieces[0]) << ", \""
              << names[n].substr(0, 40) << '"';
        }
      }
    }
  }
}

// The sizes of the parts to read `bytes` in, so that the parts' edges fall
// on every byte of a small file and on many of a large one.
std::vector<uint64_t> PartSizesFor(const std::string& bytes) {
  // 0: the parts as a run shares them out, as if the file were large.
  std::vector<uint64_t> sizes = {0};
  const uint64_t size = bytes.size();
  const bool large = size > 100000;
  const uint64_t every = size < 400 ? size : large ? 2 : 40;
  for (uint64_t n = 1; n <= every; ++n) sizes.push_back(n);
  for (uint64_t n : {size / 4, size / 3, size / 2}) {
    for (uint64_t d = 0; d < (large ? 2 : 8); ++d) {
      if (n > d + every) sizes.push_back(n - d);
    }
  }
  return sizes;
}

const std::vector<FileCase>& FileCases();

// A file (by its place in FileCases()) and a way of finding line ends.
class LineEndSearchPartsTest
    : public ::testing::TestWithParam<std::tuple<size_t, const LineEndSearch*>> {};

TEST_P(LineEndSearchPartsTest, TheWayGivesTheRanksOfThePlainReadingInPartsSideBySide) {
  const FileCase& c = FileCases()[std::get<0>(GetParam())];
  const LineEndSearch* search = std::get<1>(GetParam());
  const std::vector<std::string> lines = WinnersLines(c.bytes);
  const std::vector<uint64_t> partSizes = PartSizesFor(c.bytes);
  for (const std::vector<std::string>& names : NameSetsFor(c, lines)) {
    std::vector<float> expected;
    for (const std::string& name : names) expected.push_back(PlainRankOf(lines, name));
    for (size_t parts = 2; parts <= kMostWinnersParts; ++parts) {
      for (uint64_t partBytes : partSizes) {
        MemoryDirectory directory;
        directory.Files[kWinnersFileName] = c.bytes;
        // Reads of a few bytes too, where they are not too many.
        if (c.bytes.size() < 4000 && partBytes % 3 == 0) directory.ReadPieces = {3, 1, 7, 2, 65};
        WinnersReading reading{
            .Search = search, .Parts = parts, .LeastPartBytes = 1, .PartBytes = partBytes};
        if (partBytes % 2 == 0) reading.ReadBytes = 100;
        // Every other time, each part knows where the next part's first
        // line starts before it reads.
        reading.LastPartFirst = partBytes % 4 < 2;
        WinnersFile winners(directory, names, reading);
        for (size_t n = 0; n < names.size(); ++n) {
          ASSERT_EQ(winners.LookUpRank(names[n]), expected[n])
              << search->Name << ", " << parts << " parts of " << partBytes << ", \""
              << names[n].substr(0, 40) << '"';
        }
      }
    }
  }
}

// `count` pairs of short lines, their line ends CR or CR LF at random, with
// names of up to six bytes, of which many first stand far into the file.
std::string DenseShortLines(int count, uint32_t seed) {
  std::string bytes;
  for (int i = 0; i < count; ++i) {
    seed = seed * 1103515245 + 12345;
    const std::string ends[] = {"\r", "\r\n"};
    bytes += std::to_string(seed >> 29) + ends[(seed >> 20) & 1];
    const uint32_t name = (seed >> 8) % 20000;
    bytes += (name < 4000 ? "" : "p" + std::to_string(name)) + ends[(seed >> 21) & 1];
  }
  return bytes;
}

// Pairs of every length from 0 to 70 bytes, so that line ends fall on
// every place of a block.
std::string EveryLength() {
  std::string bytes;
  for (int n = 0; n <= 70; ++n) {
    bytes += std::to_string(n) + "\r\n" + std::string(static_cast<size_t>(n), 'a' + n % 26) +
             (n % 3 == 0 ? "\r" : "\r\n");
  }
  return bytes;
}

// Pairs up to `size` bytes and then a CR LF whose carriage return is the
// last byte of the first read of the whole buffer (256 KiB) and whose line
// feed is the first of the next.
std::string LineEndAcrossTheBufferEdge() {
  const size_t edge = 256 * 1024;
  std::string bytes;
  int n = 0;
  while (bytes.size() + 40 < edge) bytes += "1\r\nPlayer " + std::to_string(n++) + "\r\n";
  bytes += "7\r\n";
  bytes += std::string(edge - 1 - bytes.size(), 'x');  // a name line up to the edge
  bytes += "\r\n3\r\nAfter The Edge\r\n";
  return bytes;
}

// The names of the column cases, eight bytes each, so that the filter
// tests the byte three back from a name's end: one of `marks` (at most
// four kinds) in every name, between a number of four digits and an even
// number of three, whose places hold more kinds each.
std::string MarkedName(int first, char mark, int last) {
  return std::to_string(first) + mark + std::to_string(last);
}

std::vector<std::string> NamesMarkedWith(const std::string& marks) {
  std::vector<std::string> names;
  for (int n = 0; n < 120; ++n) {
    names.push_back(MarkedName(1000 + n * 37, marks[static_cast<size_t>(n) % marks.size()],
                               100 + n * 7919 % 450 * 2));
  }
  return names;
}

// `pairs` pairs in stretches of a thousand: of names as long as those of
// NamesMarkedWith(marks) whose byte at the column is none of `marks` (which
// the column turns away), of names marked as those are but given by none
// (an odd last number), which it lets through, and of lines of every
// length; with the names given among them at random, some twice and some
// as number lines, and line ends CR or CR LF at random.
std::string MarkedColumnLines(int pairs, const std::string& marks, uint32_t seed) {
  const std::vector<std::string> names = NamesMarkedWith(marks);
  std::string bytes;
  for (int i = 0; i < pairs; ++i) {
    seed = seed * 1103515245 + 12345;
    const std::string end = (seed >> 20) & 1 ? "\r" : "\r\n";
    const int stretch = i / 1000 % 3;
    const int first = 1000 + static_cast<int>((seed >> 10) % 9000);
    std::string name;
    if ((seed >> 8) % 97 == 0) {
      name = names[(seed >> 12) % names.size()];
    } else if (stretch == 0) {
      name = MarkedName(first, 'x', 100 + static_cast<int>((seed >> 14) % 900));
    } else if (stretch == 1) {
      name = MarkedName(first, marks[(seed >> 12) % marks.size()],
                        101 + static_cast<int>((seed >> 14) % 450) * 2);
    } else {
      name = std::string((seed >> 12) % 40, static_cast<char>('a' + (seed >> 24) % 26));
    }
    const bool nameAsNumber = (seed >> 4) % 211 == 0;
    bytes += (nameAsNumber ? name : std::to_string((seed >> 16) % 1000)) + end + name + end;
  }
  return bytes;
}

// The files every way is held to the plain reading on.
const std::vector<FileCase>& FileCases() {
  static const std::vector<FileCase> cases = {
      FileCase{"empty file", ""},
      FileCase{"only a line end", "\r\n"},
      FileCase{"CR LF line ends", "3\r\nMongoose\r\n1\r\nZorro\r\n6\r\nAnna Bell\r\n"},
      FileCase{"bare CR line ends", "3\rMongoose\r1\rZorro\r6\rAnna Bell\r"},
      FileCase{"CR and CR LF mixed", "3\rMongoose\r\n1\r\nZorro\r6\r\nAnna Bell\r"},
      FileCase{"lone line feeds belong to the lines", "1\n2\r\nZo\nrro\r\n\n3\r\nRaven\r\n"},
      FileCase{"line feeds alone: one line", "3\nZorro\n4\nRaven\n"},
      FileCase{"last number line without a name", "1\r\nMongoose\r\n5\r\n"},
      FileCase{"last name line without a line end", "1\r\nZorro\r\n7\r\nDuke Ellis"},
      FileCase{"duplicates: the first counts",
               "4\r\nZorro\r\n9\r\nZorro\r\n2\r\nRaven\r\n8\r\nRaven"},
      FileCase{"empty name lines", "6\r\n\r\n7\r\n\r\n8\r\nZorro\r\n"},
      FileCase{"every line length", EveryLength()},
      FileCase{"dense short lines", DenseShortLines(120000, 12345)},
      FileCase{"a line end across the buffer's edge", LineEndAcrossTheBufferEdge()},
      FileCase{"a name line longer than the buffer",
               "5\r\nZorro" + std::string(300000, 'x') + "\r\n6\r\nZorro\r\n8\r\nRaven\r\n"},
      FileCase{"names as long as a game file's lines may be",
               "1\r\n" + std::string(4096, 'n') + "\r\n2\r\n" + std::string(4097, 'n') +
                   "\r\n3\r\n" + std::string(4095, 'n') + "\r\n4\r\n" + std::string(4096, 'm') +
                   "\r\n"},
      FileCase{"carriage returns only", std::string(300, '\r')},
      FileCase{"line feeds after carriage returns only", "\r\n\r\n\n\r\r\n\n\n\r\n"},
      FileCase{"a number line longer than the buffer",
               std::string(300000, ' ') + "12\r\nZorro\r\n4\r\nRaven\r\n"},
      FileCase{"bytes next to a carriage return in each bit",
               "\x8D"
               "1\r\n\x0C"
               "Zorro\x8D\r\n2\x0E\r\n\x8DRaven\r\n"},
      FileCase{"names alike but for one byte at the column", MarkedColumnLines(12000, " ", 99),
               NamesMarkedWith(" ")},
      FileCase{"names alike but for one of many bytes at the column",
               MarkedColumnLines(12000, " -\x8D\xE9", 7), NamesMarkedWith(" -\x8D\xE9")}};
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Cases, LineEndSearchFileTest, ::testing::ValuesIn(FileCases()));

// Each file and way a test of its own: reading in parts side by side is the
// slowest of these tests, and so they run side by side too.
INSTANTIATE_TEST_SUITE_P(
    Cases, LineEndSearchPartsTest,
    ::testing::Combine(::testing::Range<size_t>(0, FileCases().size()),
                       ::testing::ValuesIn(SupportedLineEndSearches())),
    [](const ::testing::TestParamInfo<LineEndSearchPartsTest::ParamType>& param) {
      // A test's name takes no "-".
      std::string way(std::get<1>(param.param)->Name);
      std::replace(way.begin(), way.end(), '-', '_');
      return std::to_string(std::get<0>(param.param)) + "_" + way;
    });

}  // namespace
}  // namespace ofstats
