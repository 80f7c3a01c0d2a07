// A piece of an output written in place at the end of its string.
#include "publish/text_room.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace ofstats {
namespace {

TEST(TextRoomTest, EndsTheStringWhereTheWritingEndedWhateverRoomWasExpected) {
  for (const size_t expected : {size_t{0}, size_t{1}, size_t{5}, size_t{300}, size_t{100000}}) {
    std::string out = "before:";
    {
      TextRoom room(out, expected);
      room.Put("ab");
      room.Put('c');
      room.Put(std::string(1000, 'x'));  // past any least growth
      room.Put("");
      room.Put('d');
    }
    EXPECT_EQ(out, "before:abc" + std::string(1000, 'x') + "d") << expected;
  }
}

TEST(TextRoomTest, WritesNothingWhenNothingIsPut) {
  std::string out = "kept";
  { TextRoom room(out, 64); }
  EXPECT_EQ(out, "kept");
}

// The digits of whole numbers of each kind, at the edges of the digits
// put at once and beyond them.
TEST(TextRoomTest, PutsTheDecimalDigitsOfWholeNumbers) {
  std::string out;
  {
    TextRoom room(out, 0);
    for (const int value : {0, 7, 9, 10, 42, 99, 100, 101, 999, 1000, 123456, -1, -999, -1000}) {
      room.PutWhole(value);
      room.Put(' ');
    }
    room.PutWhole(std::numeric_limits<int64_t>::min());
    room.Put(' ');
    room.PutWhole(std::numeric_limits<uint64_t>::max());
    room.Put(' ');
    room.PutWhole(size_t{300});
  }
  EXPECT_EQ(out,
            "0 7 9 10 42 99 100 101 999 1000 123456 -1 -999 -1000 -9223372036854775808 "
            "18446744073709551615 300");
}

}  // namespace
}  // namespace ofstats
