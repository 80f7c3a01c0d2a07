// Code page 437, the character set of the report and of the program's texts.
//
// All texts inside the program are code page 437 bytes, one byte a character;
// only the terminal sees them as UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace ofstats {

// The box-drawing characters the program's frames use, as code page 437 bytes.
namespace box {
inline constexpr char kDouble = '\xCD';             // ═
inline constexpr char kDoubleDownSingle = '\xD1';   // ╤
inline constexpr char kDoubleUpSingle = '\xCF';     // ╧
inline constexpr char kSingle = '\xC4';             // ─
inline constexpr char kSingleUp = '\xC1';           // ┴
inline constexpr char kSingleDown = '\xC2';         // ┬
inline constexpr char kSingleCross = '\xC5';        // ┼
inline constexpr char kSingleVertical = '\xB3';     // │
inline constexpr char kDoubleVertical = '\xBA';     // ║
inline constexpr char kDoubleTopLeft = '\xC9';      // ╔
inline constexpr char kDoubleTopRight = '\xBB';     // ╗
inline constexpr char kDoubleBottomLeft = '\xC8';   // ╚
inline constexpr char kDoubleBottomRight = '\xBC';  // ╝
inline constexpr char kSingleTopLeft = '\xDA';      // ┌
inline constexpr char kSingleTopRight = '\xBF';     // ┐
inline constexpr char kSingleBottomLeft = '\xC0';   // └
inline constexpr char kSingleBottomRight = '\xD9';  // ┘
inline constexpr char kSingleDownDouble = '\xD2';   // ╥
inline constexpr char kSingleUpDouble = '\xD0';     // ╨
}  // namespace box

// "══> ", the start of every phase message on the console.
inline constexpr std::string_view kPhaseMark = "\xCD\xCD> ";

// The text of code page 437 bytes as UTF-8, every byte shown as the character
// code page 437 gives it: printable ASCII stays, control bytes become their
// glyphs (so no byte of a text can steer the terminal), 128-255 their letters
// and box-drawing characters. Line ends are never part of such a text.
std::string Cp437ToUtf8(std::string_view text);

// A byte that a terminal or printer would take as a control code: below 32,
// or 127.
bool IsControlByte(char c);

// `text` as the report shows it: each control byte as "?", so that nothing
// a game file holds can act on the terminal or printer of a reader.
std::string AsInReport(std::string_view text);

// A UTF-8 text in code page 437: each character that code page 437 has
// among its bytes 32 to 126 and 128 to 255 as that byte; any other (every
// control character, and every character it lacks) as "?".
std::string Utf8ToCp437(std::string_view text);

// `count` copies of the character `c`.
std::string Repeat(char c, size_t count);

}  // namespace ofstats
