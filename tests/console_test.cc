/*
 * Checks how code page 437 text reaches a reader: first the conversion of bytes to UTF-8 on its
 * own, then a Console that writes through it, then a Progress that writes through a Console.
 * StringSink keeps the written text and FakeClock supplies the time of day, so the tests can
 * compare exact output and count waits. The Console's column ties the last two parts together: it
 * counts characters, not bytes, and Progress wraps its lines by it.
 */
#include "common/console.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "common/cp437.h"
#include "common/progress.h"
#include "common/run_options.h"
#include "support/fake_clock.h"
#include "support/string_sink.h"

using ofstats::testing::StringSink;

namespace ofstats {
namespace {

using testing::FakeClock;

// The code points of a UTF-8 text; a malformed sequence fails the test.
std::vector<char32_t> CodePoints(const std::string& utf8) {
  // Decodes one to three bytes per character, which covers the code page's characters. For ═, the
  // bytes E2 95 90, the lead gives 2, the next byte makes it 0x95 and the last 0x2550. Lead bytes
  // 0x80 to 0xC1 are refused: they are continuation bytes or would start an overlong form. The
  // checks are EXPECT because ASSERT cannot be used in a function that returns a value.
  std::vector<char32_t> points;
  for (size_t i = 0; i < utf8.size();) {
    auto lead = static_cast<unsigned char>(utf8[i]);
    size_t length = lead < 0x80 ? 1 : lead >= 0xE0 ? 3 : 2;
    char32_t point = length == 1 ? lead : length == 2 ? lead & 0x1F : lead & 0x0F;
    EXPECT_FALSE(lead >= 0x80 && lead < 0xC2) << "bad lead byte at " << i;
    EXPECT_LE(i + length, utf8.size()) << "cut sequence at " << i;
    // The second condition keeps the reads inside the text when its last sequence is cut short;
    // the failure is already recorded by then.
    for (size_t k = 1; k < length && i + k < utf8.size(); ++k) {
      auto next = static_cast<unsigned char>(utf8[i + k]);
      EXPECT_EQ(next & 0xC0, 0x80) << "bad continuation byte at " << i + k;
      point = (point << 6) | (next & 0x3F);
    }
    points.push_back(point);
    i += length;
  }
  return points;
}

// The byte is unsigned so that values above 0x7F fit in the brace lists without narrowing. It is
// traced as an int, since a raw char would print as an unreadable sign.
struct GlyphCase {
  unsigned char byte;
  std::string utf8;
};

TEST(Cp437ToUtf8Test, ShowsBoxDrawingCharacters) {
  const std::vector<GlyphCase> cases = {
      {0xCD, "═"}, {0xBA, "║"}, {0xC9, "╔"}, {0xBB, "╗"}, {0xC8, "╚"}, {0xBC, "╝"},
      {0xD1, "╤"}, {0xCF, "╧"}, {0xD2, "╥"}, {0xD0, "╨"}, {0xC4, "─"}, {0xB3, "│"},
      {0xDA, "┌"}, {0xBF, "┐"}, {0xC0, "└"}, {0xD9, "┘"}, {0xC1, "┴"}, {0xC2, "┬"},
      {0xC5, "┼"}, {0xCE, "╬"}, {0xB0, "░"}, {0xDB, "█"},
  };
  for (const GlyphCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.byte));
    EXPECT_EQ(Cp437ToUtf8(std::string(1, static_cast<char>(c.byte))), c.utf8);
  }
  EXPECT_EQ(Cp437ToUtf8(kPhaseMark), "══> ");
  EXPECT_EQ(Cp437ToUtf8(std::string(1, box::kDoubleTopLeft) + box::kDouble + box::kDoubleTopRight),
            "╔═╗");
}

TEST(Cp437ToUtf8Test, ShowsLettersAndSignsOfTheUpperHalf) {
  // The last entry is written as an escape because a no-break space looks just like a blank in the
  // source.
  const std::vector<GlyphCase> cases = {
      {0x80, "Ç"}, {0x81, "ü"}, {0x82, "é"}, {0x84, "ä"}, {0x8E, "Ä"},
      {0x94, "ö"}, {0x99, "Ö"}, {0x9A, "Ü"}, {0x9B, "¢"}, {0x9E, "₧"},
      {0x9F, "ƒ"}, {0xA4, "ñ"}, {0xA5, "Ñ"}, {0xA8, "¿"}, {0xAD, "¡"},
      {0xE0, "α"}, {0xE1, "ß"}, {0xE3, "π"}, {0xEC, "∞"}, {0xF1, "±"},
      {0xF8, "°"}, {0xFB, "√"}, {0xFD, "²"}, {0xFE, "■"}, {0xFF, "\u00A0"},
  };
  for (const GlyphCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.byte));
    EXPECT_EQ(Cp437ToUtf8(std::string(1, static_cast<char>(c.byte))), c.utf8);
  }
  // The literal is split because a hex escape takes in every hex digit that follows: "\xE1e" would
  // be read as one escape, not as ß and an e.
  EXPECT_EQ(Cp437ToUtf8("M\x81ller Stra\xE1"
                        "e"),
            "Müller Straße");
}

TEST(Cp437ToUtf8Test, ShowsControlBytesAsGlyphs) {
  const std::vector<GlyphCase> cases = {
      {0x00, " "}, {0x01, "☺"}, {0x02, "☻"}, {0x03, "♥"}, {0x07, "•"}, {0x08, "◘"}, {0x09, "○"},
      {0x0A, "◙"}, {0x0D, "♪"}, {0x1A, "→"}, {0x1B, "←"}, {0x1F, "▼"}, {0x7F, "⌂"},
  };
  for (const GlyphCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.byte));
    // The one-character string is built with a count, so byte 0 is passed on as a character and
    // does not end the text.
    EXPECT_EQ(Cp437ToUtf8(std::string(1, static_cast<char>(c.byte))), c.utf8);
  }
  // An escape sequence in a name reaches the terminal as harmless glyphs.
  EXPECT_EQ(Cp437ToUtf8("\x1b[2J"), "←[2J");
}

TEST(Cp437ToUtf8Test, KeepsPrintableAsciiAndGivesEveryByteOneCharacter) {
  std::string ascii;
  // Stops at 0x7E: 0x7F is no printable character and is shown as ⌂.
  for (int c = 0x20; c < 0x7F; ++c) ascii.push_back(static_cast<char>(c));
  EXPECT_EQ(Cp437ToUtf8(ascii), ascii);

  std::string all;
  for (int c = 0; c < 256; ++c) all.push_back(static_cast<char>(c));
  std::vector<char32_t> points = CodePoints(Cp437ToUtf8(all));
  // Must be an ASSERT, as the loop below indexes 256 points.
  ASSERT_EQ(points.size(), 256u);
  std::set<char32_t> distinct;
  for (int c = 0; c < 256; ++c) {
    SCOPED_TRACE(c);
    char32_t point = points[static_cast<size_t>(c)];
    // Nothing that steers a terminal: no C0 or C1 control, no DEL.
    EXPECT_FALSE(point < 0x20 || (point >= 0x7F && point < 0xA0));
    // The no-break space of 0xFF counts as a character apart from the blank, and at 0xA0 it lies
    // just past the C1 controls.
    distinct.insert(point);
  }
  // Byte 0 and the blank are both shown as a blank; every other byte has a
  // character of its own.
  EXPECT_EQ(distinct.size(), 255u);
}

TEST(ConsoleTest, CountsColumnsByCharactersNotBytes) {
  StringSink sink;
  Console console(sink);
  // The column is that of the next character, counted from 1. Four characters lead to 5, and the
  // seven of "Müller " then lead to 12.
  EXPECT_EQ(console.Column(), 1u);
  console.Write("\xCD\xCD> ");  // four characters, eight bytes in UTF-8
  EXPECT_EQ(console.Column(), 5u);
  EXPECT_EQ(sink.text, "══> ");
  EXPECT_EQ(sink.text.size(), 8u);
  console.Write("M\x81ller ");
  EXPECT_EQ(console.Column(), 12u);
  console.Write("");
  EXPECT_EQ(console.Column(), 12u);
  console.WriteLine("\xBA");
  EXPECT_EQ(console.Column(), 1u);
  console.WriteLine();
  console.Write("ab");
  EXPECT_EQ(console.Column(), 3u);
  console.EndLine();
  EXPECT_EQ(console.Column(), 1u);
  EXPECT_EQ(sink.text, "══> Müller ║\n\nab\n");
}

TEST(ConsoleTest, ClearsTheScreenOnlyOnASmartTerminal) {
  StringSink smart(true);
  Console smartConsole(smart);
  // Moves the column to 4, so that the 1 expected after Clear shows a reset. The clearing sequence
  // arrives with its ESC bytes intact, whereas the same bytes given to Write would turn into ←
  // glyphs.
  smartConsole.Write("abc");
  smartConsole.Clear();
  EXPECT_EQ(smart.text, "abc\x1b[H\x1b[2J");
  EXPECT_EQ(smartConsole.Column(), 1u);

  StringSink plain(false);
  Console plainConsole(plain);
  plainConsole.Clear();
  EXPECT_EQ(plain.text, "");
  EXPECT_EQ(plainConsole.Column(), 1u);
}

// The reading phase's message, after the phase mark: with it 33 characters,
// 37 bytes in UTF-8.
constexpr std::string_view kProcessingPhase = "Processing ORBxx.DAT files:  ";

TEST(ProgressTest, WrapsPastColumn75UnderTheFirstItem) {
  ASSERT_EQ(kProcessingPhase.size(), 29u);
  StringSink sink;
  Console console(sink);
  FakeClock clock(6, 15, 2026, 43200);
  Progress progress(console, clock, false);
  progress.Start(kProcessingPhase);
  EXPECT_EQ(console.Column(), 34u);
  // Items of three characters with their blank: after 14 of them the column
  // is 76, so the 15th goes on a new line.
  std::string expected = "══> Processing ORBxx.DAT files:  ";
  for (int game = 1; game <= 16; ++game) {
    std::string item = (game < 10 ? "0" : "") + std::to_string(game);
    // The wrap is decided before an item is written, not after it: item 14 leaves the column at 76
    // with no line feed yet, and item 15 brings the line feed and the indent. The indent of 33
    // blanks is the mark's 4 characters plus the phase's 29. Items 15 and 16 then take the column
    // from 34 to 40.
    progress.ShowItem(item);
    if (game == 15) expected += "\n" + std::string(33, ' ');
    expected += item + " ";
    if (game == 14) {
      EXPECT_EQ(console.Column(), 76u);
    }
  }
  EXPECT_EQ(sink.text, expected);
  EXPECT_EQ(console.Column(), 40u);
  EXPECT_EQ(clock.Sleeps(), 0);
}

TEST(ProgressTest, AColumnOfExactly75DoesNotWrap) {
  StringSink sink;
  Console console(sink);
  FakeClock clock(6, 15, 2026, 43200);
  Progress progress(console, clock, false);
  progress.Start(kProcessingPhase);
  const std::string fill(40, 'x');  // 34 + 41 = 75
  progress.ShowItem(fill);
  ASSERT_EQ(console.Column(), 75u);
  progress.ShowItem("A");  // column 75 is not past 75
  ASSERT_EQ(console.Column(), 77u);
  progress.ShowItem("B");  // 77 is
  EXPECT_EQ(sink.text,
            "══> Processing ORBxx.DAT files:  " + fill + " A \n" + std::string(33, ' ') + "B ");
}

TEST(ProgressTest, StartingAfterAnOpenLineLeavesOneEmptyLine) {
  StringSink sink;
  Console console(sink);
  FakeClock clock(6, 15, 2026, 43200);
  Progress progress(console, clock, false);
  progress.Start(kProcessingPhase);
  progress.ShowItem("01");
  // Two line feeds come before the mark: one ends the line left open after "01 ", the other makes
  // the empty line.
  progress.StartAfterOpenLine("Generating the GAMES table:  ");
  EXPECT_EQ(sink.text,
            "══> Processing ORBxx.DAT files:  01 \n"
            "\n"
            "══> Generating the GAMES table:  ");
  EXPECT_EQ(console.Column(), 34u);
}

TEST(ProgressTest, PacedItemsWaitForTheNextClockSecond) {
  StringSink sink;
  Console console(sink);
  // A quarter second past noon, so the first paced item has to wait only for the rest of that
  // second.
  FakeClock clock(6, 15, 2026, 43200.25);
  Progress progress(console, clock, false);
  progress.Start(kProcessingPhase);
  progress.ShowPacedItem("01");
  EXPECT_GT(clock.Sleeps(), 0);
  EXPECT_EQ(clock.Read().TimeText, "12:00:01");
  // The clock already shows a new second here, yet this item waits for the one after it, so paced
  // items never share a second.
  progress.ShowPacedItem("02");
  EXPECT_EQ(clock.Read().TimeText, "12:00:02");
  progress.ShowItem("03");  // not paced: the clock stays
  EXPECT_EQ(clock.Read().TimeText, "12:00:02");
  EXPECT_EQ(sink.text, "══> Processing ORBxx.DAT files:  01 02 03 ");
}

TEST(ProgressTest, QuietShowsNothingAndNeverWaits) {
  StringSink sink;
  Console console(sink);
  FakeClock clock(6, 15, 2026, 43200.25);
  Progress progress(console, clock, true);
  progress.Start(kProcessingPhase);
  progress.StartAfterOpenLine(kProcessingPhase);
  // Sixty items of three columns would wrap several times and wait thirty times if quiet did not
  // hold them back.
  for (int i = 0; i < 30; ++i) {
    progress.ShowItem("01");
    progress.ShowPacedItem("02");
  }
  EXPECT_EQ(sink.text, "");
  EXPECT_EQ(console.Column(), 1u);
  EXPECT_EQ(clock.Sleeps(), 0);
  EXPECT_EQ(clock.Seconds(), 43200.25);
}

}  // namespace
}  // namespace ofstats
