#include "report/column_writer.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "support/string_report_output.h"
#include "support/string_sink.h"

using ofstats::testing::StringReportOutput;

namespace ofstats {
namespace {

struct StopCase {
  const char* label;
  std::string before;  // text on the line before the stop
  size_t column;
  std::string written;  // what the whole line reads after the stop and "X"
};

TEST(ColumnWriterTest, AColumnStopAlignsTheNextCell) {
  const std::vector<StopCase> cases = {
      {"empty line, stop at column 1", "", 1, "X"},
      {"empty line, stop at column 5", "", 5, "    X"},
      {"fewer characters than the stop needs", "ab", 6, "ab   X"},
      {"one character short", "abcd", 6, "abcd X"},
      {"exactly n - 1 characters", "abcde", 6, "abcdeX"},
      {"one character too many", "abcdef", 6, "abcdef\r\n     X"},
      {"many characters too many", "abcdefghijkl", 4, "abcdefghijkl\r\n   X"},
      {"stop at column 1 after text", "a", 1, "a\r\nX"},
  };
  for (const StopCase& c : cases) {
    SCOPED_TRACE(c.label);
    StringReportOutput output;
    ColumnWriter writer(output);
    writer.Write(c.before);
    writer.ColumnStop(c.column);
    writer.Write("X");
    EXPECT_EQ(output.text, c.written);
  }
}

TEST(ColumnWriterTest, AColumnStopBelowColumnOneIsRefusedAndWritesNothing) {
  StringReportOutput output;
  ColumnWriter writer(output);
  writer.Write("ab");
  EXPECT_THROW(writer.ColumnStop(0), std::invalid_argument);
  // The line's count is untouched: the next stop still counts "ab".
  writer.ColumnStop(4);
  writer.Write("X");
  EXPECT_EQ(output.text, "ab X");
}

TEST(ColumnWriterTest, CountsFromTheLastLineEnd) {
  StringReportOutput output;
  ColumnWriter writer(output);
  writer.WriteLine("a long first line that is past every stop");
  writer.Write("ab");
  writer.ColumnStop(5);
  writer.Write("cd");
  writer.ColumnStop(8);  // "ab  cd" holds 6 characters: one blank
  writer.Write("ef");
  writer.ColumnStop(8);  // now 9 stand there: a new line
  writer.Write("g");
  writer.EndLine();
  EXPECT_EQ(output.text,
            "a long first line that is past every stop\r\n"
            "ab  cd ef\r\n"
            "       g\r\n");
}

TEST(ColumnWriterTest, ALineEndAfterAStopStartsTheCountAgain) {
  StringReportOutput output;
  ColumnWriter writer(output);
  writer.Write("abcdefgh");
  writer.ColumnStop(4);  // wraps: the new line holds three blanks
  writer.Write("ijk");
  writer.ColumnStop(8);  // "   ijk" counts 6, not 14
  writer.Write("l");
  EXPECT_EQ(output.text, "abcdefgh\r\n   ijk l");
}

TEST(ColumnWriterTest, EndsLinesWithCarriageReturnAndLineFeed) {
  StringReportOutput output;
  ColumnWriter writer(output);
  writer.WriteLine("one");
  writer.WriteLine("");
  writer.Write("two");
  writer.EndLine();
  writer.EndLine();
  EXPECT_EQ(output.text, "one\r\n\r\ntwo\r\n\r\n");
  EXPECT_FALSE(output.committed);
}

TEST(ColumnWriterTest, CountsBytesOfCodePage437AsOneCharacterEach) {
  StringReportOutput output;
  ColumnWriter writer(output);
  writer.Write("\xCD\xCD\xBA");  // ══║
  writer.ColumnStop(6);
  writer.Write("|");
  EXPECT_EQ(output.text, "\xCD\xCD\xBA  |");
}

TEST(ColumnWriterTest, WritesEveryControlByteOfATextAsAQuestionMark) {
  struct ControlCase {
    const char* label;
    std::string text;
    std::string written;
  };
  const std::vector<ControlCase> cases = {
      {"escape sequence", "\x1B[2Jname", "?[2Jname"},
      {"bell, NUL and DEL",
       std::string("a\x07"
                   "b\0"
                   "c\x7F",
                   6),
       "a?b?c?"},
      {"a line feed is text, not a line end", "one\ntwo", "one?two"},
      {"a carriage return too", "one\r\ntwo", "one??two"},
      {"the edges: 31 and 127 go, 32, 126 and 128 stay", "\x1F\x20\x7E\x7F\x80", "? ~?\x80"},
      {"code page 437 text stays", "\xCD\xB3\xFF", "\xCD\xB3\xFF"},
  };
  for (const ControlCase& c : cases) {
    SCOPED_TRACE(c.label);
    StringReportOutput output;
    ColumnWriter writer(output);
    writer.Write(c.text);
    writer.WriteLine(c.text);
    EXPECT_EQ(output.text, c.written + c.written + "\r\n");
  }
}

TEST(ColumnWriterTest, AQuestionMarkCountsAsTheCharacterItStandsFor) {
  StringReportOutput output;
  ColumnWriter writer(output);
  writer.Write("a\tb\n");  // four characters on the line
  writer.ColumnStop(7);
  writer.Write("X");
  EXPECT_EQ(output.text, "a?b?  X");
}

}  // namespace
}  // namespace ofstats
