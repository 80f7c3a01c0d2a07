// A filter of the names given by their last bytes, their lengths and one
// column of their bytes: most name lines of the winners file are turned away
// by it without a lookup.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ofstats {

class NameTailFilter {
 public:
  // The tail test on its own, small enough for a loop to keep in registers.
  struct TailTest {
    const uint64_t* Bits;
    uint64_t Mask;
    // Whether the text that ends just before `end` may be a name given, by
    // its tail alone (its length is not looked at). The eight bytes before
    // `end` must be readable; false only when it is none of the names.
    bool MayEndAt(const char* end) const {
      uint64_t tail;
      std::memcpy(&tail, end - 8, 8);
      const size_t h = Hash(tail, Mask);
      return ((Bits[h / 64] >> (h % 64)) & 1) != 0;
    }
    // Whether `length` is the length of a name given.
    bool IsNameLength(size_t length) const {
      return length <= Longest && ((Lengths[length / 64] >> (length % 64)) & 1) != 0;
    }
    // Whether the text that ends just before `end`, of a name's length, may
    // be a name given by the byte at its one tested column (counted back
    // from its end); true for every text when no column is tested.
    bool MayHaveColumnByte(const char* end) const {
      const auto byte = static_cast<unsigned char>(end[-1 - static_cast<ptrdiff_t>(Column)]);
      return ((ColumnBytes[byte / 64] >> (byte % 64)) & 1) != 0;
    }

    const uint64_t* Lengths;
    size_t Longest;
    size_t Column;  // bytes back from a text's last byte
    const uint64_t* ColumnBytes;
  };

  // The filter of `names` (duplicates allowed). The tail it tests is as
  // long as the shortest name, at most eight bytes.
  explicit NameTailFilter(std::span<const std::string> names);

  // Whether `text` may be one of the names: false only when it is none of
  // them.
  bool MayBe(std::string_view text) const;
  // The tail test, for a pass over many name lines.
  TailTest Tails() const {
    return {bits_.data(), mask_, lengths_.data(), longest_, column_, columnBytes_};
  }
  // The length of the longest name (0 when there is none).
  size_t Longest() const { return longest_; }

 private:
  // Chooses the column tested and its bytes.
  void ChooseColumn(std::span<const std::string> names);
  // A hash of a tail loaded as eight bytes, `mask` keeping only its last few.
  // Names that share a long beginning, such as numbered ones, differ there.
  static size_t Hash(uint64_t tail, uint64_t mask) {
    return static_cast<size_t>(((tail & mask) * 0x9E3779B97F4A7C15ull) >> 48);
  }

  size_t longest_ = 0;
  size_t shortest_ = 8;  // the bytes of a name's tail that are tested
  uint64_t mask_ = 0;
  std::vector<uint64_t> bits_;     // one bit per hash of a given name's tail
  std::vector<uint64_t> lengths_;  // one bit per length of a given name
  // The column whose bytes tell the names apart best (the fewest kinds of
  // byte stand there), and one bit per byte that stands there in a name.
  size_t column_ = 0;
  uint64_t columnBytes_[4] = {~uint64_t{0}, ~uint64_t{0}, ~uint64_t{0}, ~uint64_t{0}};
};

}  // namespace ofstats
