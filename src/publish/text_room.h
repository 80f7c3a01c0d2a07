// A piece of an output written in place at the end of its string: room is
// made once for about what the piece takes, its bytes are put where they
// go, and the room not written is given back at the end. Appending piece
// by piece instead checks and moves the string's end at every piece.
#pragma once

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>

namespace ofstats {

class TextRoom {
 public:
  // Room at the end of `out` for `expected` bytes; more is made whenever
  // the writing needs it, so that `expected` only saves growing.
  TextRoom(std::string& out, size_t expected);
  TextRoom(const TextRoom&) = delete;
  TextRoom& operator=(const TextRoom&) = delete;
  // `out` then ends where the writing ended.
  ~TextRoom();

  // Puts `text` next.
  void Put(std::string_view text) { std::copy(text.begin(), text.end(), Take(text.size())); }

  void Put(char c) { *Take(1) = c; }

  // Puts the decimal digits of a whole number, a minus sign before a
  // negative one.
  template <typename Whole>
  void PutWhole(Whole value) {
    static_assert(std::is_integral_v<Whole> && sizeof(Whole) <= 8, "at most 20 digits and a sign");
    if (value >= 0 && value < 1000) return PutBelowThousand(static_cast<unsigned>(value));
    constexpr size_t kLongest = 21;
    if (static_cast<size_t>(end_ - at_) < kLongest) Grow(kLongest);
    at_ = std::to_chars(at_, at_ + kLongest, value).ptr;
  }

 private:
  // Where the next `count` bytes go, once there is room for them.
  char* Take(size_t count) {
    if (static_cast<size_t>(end_ - at_) < count) Grow(count);
    char* const start = at_;
    at_ += count;
    return start;
  }

  // The digits of a number below 1000 (most numbers of the outputs), two
  // at a time from a table.
  void PutBelowThousand(unsigned value) {
    if (value < 10) return Put(static_cast<char>('0' + value));
    if (value < 100) return PutPair(Take(2), value);
    char* const start = Take(3);
    start[0] = static_cast<char>('0' + value / 100);
    PutPair(start + 1, value % 100);
  }

  // The two digits of `value` (below 100) at `at`.
  static void PutPair(char* at, unsigned value) {
    at[0] = kPairs[2 * value];
    at[1] = kPairs[2 * value + 1];
  }

  static constexpr char kPairs[] =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";

  // Room for at least `count` bytes after those written.
  void Grow(size_t count);

  std::string& out_;
  char* at_;   // where the bytes not yet written begin
  char* end_;  // where the room ends
};

}  // namespace ofstats
