/*
 * Runs LineReader over in-memory files and compares its lines, its line count and its
 * only-line-feeds flag with what the bytes call for. One table of short inputs is read twice, once
 * with no chunk size and once a byte at a time, so that the split cannot depend on where a read
 * ends. Larger generated inputs are checked against a plain byte-by-byte splitter, also defined
 * here. The last tests let a read fail and expect an ErrorStop.
 */
#include "common/line_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "common/error_stop.h"
#include "support/memory_file.h"

namespace ofstats {
namespace {

using testing::MemoryFile;

// The name the reader's files go by.
const std::string kName = "MEMORY.DAT";

// Drains the reader: it is at its end afterwards, so the count and the flag that callers check
// next cover the whole file.
std::vector<std::string> ReadAll(LineReader& reader) {
  std::vector<std::string> lines;
  std::string line;
  while (reader.Next(line)) lines.push_back(line);
  return lines;
}

struct LinesCase {
  const char* label;
  std::string bytes;
  std::vector<std::string> lines;
  // True just for input that has a line feed and no carriage return at all. "single", with
  // neither, expects false, and so does "a\n\rb".
  bool onlyLineFeeds;
};

const std::vector<LinesCase>& Cases() {
  static const std::vector<LinesCase> cases = {
      {"empty file", "", {}, false},
      {"carriage return and line feed", "one\r\ntwo\r\n", {"one", "two"}, false},
      {"carriage return alone", "one\rtwo\r", {"one", "two"}, false},
      {"last line without a line end", "one\r\ntwo", {"one", "two"}, false},
      {"only a last line", "single", {"single"}, false},
      {"one line end", "\r\n", {""}, false},
      {"two carriage returns", "\r\r", {"", ""}, false},
      {"empty lines between", "a\r\n\r\n\rb\r\n", {"a", "", "", "b"}, false},
      {"blanks are kept", "  lead\r\ntrail  \r\n \r\n", {"  lead", "trail  ", " "}, false},
      {"line feed inside a line", "a\nb\r\nc", {"a\nb", "c"}, false},
      {"line feed first", "\nx\r\n", {"\nx"}, false},
      {"only the first line feed belongs to the line end", "a\r\n\nb\r\n", {"a", "\nb"}, false},
      {"line feed ends nothing", "one\ntwo\n", {"one\ntwo\n"}, true},
      {"a lone line feed", "\n", {"\n"}, true},
      {"line feed before a carriage return", "a\n\rb", {"a\n", "b"}, false},
      {"carriage return at the end, line feed never comes", "a\r", {"a"}, false},
      {"bytes of every kind",
       std::string("x\0\x1a\xff\r\n", 6),
       {std::string("x\0\x1a\xff", 4)},
       false},
  };
  return cases;
}

TEST(LineReaderTest, SplitsAtCarriageReturns) {
  for (const LinesCase& c : Cases()) {
    SCOPED_TRACE(c.label);
    MemoryFile file(kName, c.bytes);
    LineReader reader(file);
    EXPECT_EQ(ReadAll(reader), c.lines);
    EXPECT_EQ(reader.LinesRead(), c.lines.size());
    EXPECT_EQ(reader.SawOnlyLineFeeds(), c.onlyLineFeeds);
    // The end stays the end.
    std::string line = "left over";
    EXPECT_FALSE(reader.Next(line));
    // The text put in beforehand shows that Next empties the line when it returns false, rather
    // than leaving it alone.
    EXPECT_EQ(line, "");
  }
}

TEST(LineReaderTest, GivesTheSameLinesWhenTheFileComesOneByteAtATime) {
  // Every chunk boundary falls somewhere, in particular between a carriage
  // return and its line feed.
  for (const LinesCase& c : Cases()) {
    SCOPED_TRACE(c.label);
    MemoryFile file(kName, c.bytes, {1});
    LineReader reader(file);
    EXPECT_EQ(ReadAll(reader), c.lines);
    EXPECT_EQ(reader.LinesRead(), c.lines.size());
    EXPECT_EQ(reader.SawOnlyLineFeeds(), c.onlyLineFeeds);
  }
}

TEST(LineReaderTest, ALineEndSplitAcrossReadsIsOneLineEnd) {
  MemoryFile file(kName, "ab\r\ncd\r\n", {3});  // reads "ab\r", "\ncd", "\r\n"
  LineReader reader(file);
  // The second read begins with the line feed of the first line's end. A reader that forgot the
  // carriage return before it would give "\ncd" as the second line.
  EXPECT_EQ(ReadAll(reader), (std::vector<std::string>{"ab", "cd"}));
  EXPECT_EQ(file.Reads(), 4u);  // three chunks and the end
}

TEST(LineReaderTest, ReadsLinesLongerThanItsBuffer) {
  // About three times the 65,536 bytes of one read, so a line must be pieced together from
  // several. The second copy has no line end and tests the same for a last line.
  const std::string longLine(200'000, 'x');
  MemoryFile file(kName, longLine + "\r\n" + longLine);
  LineReader reader(file);
  EXPECT_EQ(ReadAll(reader), (std::vector<std::string>{longLine, longLine}));
}

// The lines of `bytes`, split the plain way, byte by byte.
std::vector<std::string> SplitPlainly(const std::string& bytes) {
  std::vector<std::string> lines;
  std::string line;
  // Tells a last line without a line end from no line at all: "a\rb" gives "a" and "b", while
  // "a\r" gives just "a" and no empty line after it.
  bool open = false;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\r') {
      lines.push_back(line);
      line.clear();
      open = false;
      // Skips one line feed at most, so in "a\r\n\nb" the second one starts the next line, "\nb".
      if (i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    } else {
      line.push_back(bytes[i]);
      open = true;
    }
  }
  if (open) lines.push_back(line);
  return lines;
}

TEST(LineReaderTest, LinesOfEveryLengthAcrossBlocksAndReads) {
  // Lines of 0 to 199 characters, ending in CR LF, a lone CR, or CR LF LF
  // (a line feed that starts the next line), some with line feeds inside,
  // over several times the reader's buffer.
  std::string bytes;
  for (size_t n = 0; bytes.size() < 300'000; ++n) {
    std::string text(n % 200, static_cast<char>('a' + n % 26));
    // The text can be empty here: n = 1200 has length 0 and remainder 3, and there would be no
    // character to overwrite.
    if (n % 7 == 3 && !text.empty()) text[text.size() / 2] = '\n';
    bytes += text;
    // The lone carriage return goes first: n = 55 divides by both 5 and 11 and gets "\r", n = 11
    // gets "\r\n\n".
    bytes += n % 5 == 0 ? "\r" : n % 11 == 0 ? "\r\n\n" : "\r\n";
  }
  bytes += "no line end at the end";
  // A carriage return as the last byte of a 64 KiB read with its line feed
  // first in the next, and the same one byte either side.
  for (size_t crAt : {size_t{65534}, size_t{65535}, size_t{65536}}) {
    std::string file = bytes;
    // The first 64 KiB read holds bytes 0 to 65535. At 65535 the pair is split between two reads;
    // at 65534 it lies in the first and at 65536 in the second.
    file[crAt] = '\r';
    file[crAt + 1] = '\n';
    // Worked out from the patched bytes, because the two overwritten characters can add a line end
    // or change one that was there.
    const std::vector<std::string> expected = SplitPlainly(file);
    for (size_t chunk : {size_t{1} << 20, size_t{65536}, size_t{4096}, size_t{63}, size_t{1}}) {
      SCOPED_TRACE("carriage return at " + std::to_string(crAt) + ", chunks of " +
                   std::to_string(chunk));
      MemoryFile input(kName, file, {chunk});
      LineReader reader(input);
      std::vector<std::string> lines = ReadAll(reader);
      // Must stop the test on a difference, since the loop below indexes both lists by the same
      // number.
      ASSERT_EQ(lines.size(), expected.size());
      for (size_t i = 0; i < lines.size(); ++i) {
        ASSERT_EQ(lines[i], expected[i]) << "line " << i + 1;
      }
      EXPECT_EQ(reader.LinesRead(), expected.size());
      EXPECT_FALSE(reader.SawOnlyLineFeeds());
    }
  }
}

TEST(LineReaderTest, ViewsGiveTheSameLines) {
  std::string bytes;
  for (size_t n = 0; bytes.size() < 200'000; ++n) {
    bytes += std::string(n % 97, 'x') + std::to_string(n) + (n % 3 ? "\r\n" : "\r");
  }
  bytes += "last";
  const std::vector<std::string> expected = SplitPlainly(bytes);
  for (size_t chunk : {size_t{1} << 20, size_t{1000}, size_t{1}}) {
    SCOPED_TRACE("chunks of " + std::to_string(chunk));
    MemoryFile viewFile(kName, bytes, {chunk});
    LineReader viewReader(viewFile);
    // Holds copies, made before the next NextView call, so the comparison does not depend on an
    // earlier view staying valid.
    std::vector<std::string> viewed;
    std::string_view view;
    while (viewReader.NextView(view)) viewed.emplace_back(view);
    EXPECT_EQ(viewed, expected);
    EXPECT_TRUE(view.empty());
    EXPECT_EQ(viewReader.LinesRead(), expected.size());
  }
}

TEST(LineReaderTest, NoticesLineFeedsWhenNoCarriageReturnComesUntilLater) {
  MemoryFile file(kName, "a\nb\nc\r\n");
  LineReader reader(file);
  std::string line;
  ASSERT_TRUE(reader.Next(line));
  EXPECT_EQ(line, "a\nb\nc");
  EXPECT_FALSE(reader.SawOnlyLineFeeds());  // the carriage return came too
}

TEST(LineReaderTest, AReadErrorStopsTheRun) {
  // The first five bytes are "one\r\n", so with one byte a read the failure comes inside "two",
  // after a whole line was given.
  MemoryFile file(kName, "one\r\ntwo\r\nthree\r\n", {1}, 7);
  LineReader reader(file);
  std::string line;
  ASSERT_TRUE(reader.Next(line));
  EXPECT_EQ(line, "one");
  try {
    reader.Next(line);
    FAIL() << "no ErrorStop";
  } catch (const ErrorStop& stop) {
    EXPECT_STREQ(stop.what(), "the disk cannot be read.");
  }
  // The line broken off by the error is not counted.
  EXPECT_EQ(reader.LinesRead(), 1u);
}

TEST(LineReaderTest, AReadErrorOnTheFirstReadStopsTheRun) {
  MemoryFile file(kName, "one\r\n", {1}, 0);
  LineReader reader(file);
  std::string line;
  // An error must not pass for the end of an empty file, which would return false.
  EXPECT_THROW(reader.Next(line), ErrorStop);
}

}  // namespace
}  // namespace ofstats
