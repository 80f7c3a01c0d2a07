// A piece of an output written in place at the end of its string: room is
// made once for about what the piece takes, its bytes are put where they
// go, and the room not written is given back at the end. Appending piece
// by piece instead checks and moves the string's end at every piece.
#pragma once

#include <charconv>
#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>

namespace ofstats {

// A whole number to be put as its decimal digits, a minus sign before a
// negative one.
template <typename Whole>
struct Decimal {
  static_assert(std::is_integral_v<Whole> && sizeof(Whole) <= 8, "at most 20 digits and a sign");
  explicit Decimal(Whole number) : Value(number) {}
  Whole Value;
};

class TextRoom {
 public:
  // Room at the end of `out` for `expected` bytes; more is made whenever
  // the writing needs it, so that `expected` only saves growing.
  TextRoom(std::string& out, size_t expected);
  TextRoom(const TextRoom&) = delete;
  TextRoom& operator=(const TextRoom&) = delete;
  // `out` then ends where the writing ended.
  ~TextRoom();

  // Puts each of `pieces` next, in order: texts (std::string_view, or what
  // converts to one), single characters and Decimal numbers. The room is
  // looked at once for all of them.
  template <typename... Pieces>
  void Put(const Pieces&... pieces) {
    const size_t most = (MostBytes(pieces) + ...);
    if (static_cast<size_t>(end_ - at_) < most) Grow(most);
    char* at = at_;
    ((at = PutAt(at, pieces)), ...);
    at_ = at;
  }

  // Puts the decimal digits of a whole number.
  template <typename Whole>
  void PutWhole(Whole value) {
    Put(Decimal<Whole>(value));
  }

 private:
  static size_t MostBytes(std::string_view text) { return text.size(); }
  static size_t MostBytes(char) { return 1; }
  template <typename Whole>
  static size_t MostBytes(const Decimal<Whole>&) {
    return 21;
  }
  // A number is put as Decimal, never as a character.
  template <
      typename Number,
      std::enable_if_t<std::is_arithmetic_v<Number> && !std::is_same_v<Number, char>, int> = 0>
  static size_t MostBytes(Number) = delete;

  static char* PutAt(char* at, std::string_view text) {
    return text.copy(at, text.size()), at + text.size();
  }
  static char* PutAt(char* at, char c) {
    *at = c;
    return at + 1;
  }
  template <typename Whole>
  static char* PutAt(char* at, const Decimal<Whole>& number) {
    return std::to_chars(at, at + MostBytes(number), number.Value).ptr;
  }

  // Room for at least `count` bytes after those written.
  void Grow(size_t count);

  std::string& out_;
  char* at_;   // where the bytes not yet written begin
  char* end_;  // where the room ends
};

}  // namespace ofstats
