#include "standings/share_percent.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

namespace ofstats {
namespace {

const float kInf = std::numeric_limits<float>::infinity();
const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kSmallest = std::numeric_limits<float>::denorm_min();
constexpr uint32_t kQuietNaNBits = 0x7FC00000;

uint32_t Bits(float x) { return std::bit_cast<uint32_t>(x); }

std::string Describe(float x) {
  char text[64];
  std::snprintf(text, sizeof text, "%a (0x%08X)", static_cast<double>(x),
                static_cast<unsigned>(Bits(x)));
  return text;
}

struct ShareCase {
  float part;
  float whole;
  float percent;
};

// Worked out by hand: each step rounded to a 64-bit mantissa.
const std::vector<ShareCase>& ShareCases() {
  static const std::vector<ShareCase> cases = {
      // Halves as the 64-bit rounding leaves them, not as decimal would:
      // 21/40 * 100 lands just below 52.5, 23/40 * 100 exactly on 57.5,
      // 29/200 * 100 exactly on 14.5, 53/200 * 100 just below 26.5.
      {21, 40, 52},
      {23, 40, 58},
      {29, 200, 15},
      {53, 200, 26},
      // 100 is held at 99.
      {199, 200, 99},
      {197, 200, 99},
      {200, 200, 99},
      {42, 42, 99},
      {1, 3, 33},
      {2, 3, 67},
      {21, 42, 50},
      {1, 42, 2},
      {0, 42, 0},
      {1, 200, 1},
      {1, 201, 0},
      // No armies in the world: the share is 0, whatever the part.
      {0, 0, 0},
      {5, 0, 0},
      {5, -0.0f, 0},
      {-5, 0, 0},
      {kInf, 0, 0},
      {kNaN, 0, 0},
      // Negative armies (bad data): the half still goes up, and the floor
      // goes down, away from zero.
      {-5, 10, -50},
      {5, -10, -50},
      {-5, -10, 50},
      {-1, 3, -33},
      {-2, 3, -67},
      {-1, 42, -2},
      {-21, 40, -52},  // -52.5 + tiny + 0.5 is just above -52
      {-23, 40, -57},  // exactly -57.5 + 0.5
      {-29, 200, -14},
      {-53, 200, -26},
      {-199, 200, -99},
      {-200, 200, -100},  // only +100 is held at 99
      {-1, 200, 0},       // exactly -0.5 + 0.5: zero, and a positive one
      {-1, 201, 0},
      {-0.0f, 42, 0},
      // Zeros and subnormals.
      {kSmallest, kSmallest, 99},
      {kSmallest, 1, 0},
      {kSmallest, FLT_MAX, 0},
      {-kSmallest, 1, 0},
      {1, kSmallest, kInf},
      {-1, kSmallest, -kInf},
      // Large values: the floor is stored as the nearest single, and beyond
      // the single range as an infinity.
      {16777215, 1, 1677721472},
      {1e36f, 1, static_cast<float>(static_cast<double>(1e36f) * 100)},
      {FLT_MAX, 100, FLT_MAX},
      {-FLT_MAX, 100, -FLT_MAX},
      {FLT_MAX, 99, kInf},
      {FLT_MAX, 1, kInf},
      {FLT_MAX, FLT_MAX, 99},
      {3e38f, 1e-38f, kInf},
      {-3e38f, 1e-38f, -kInf},
      // Infinities.
      {kInf, 42, kInf},
      {-kInf, 42, -kInf},
      {kInf, -42, -kInf},
      {42, kInf, 0},
      {-42, kInf, 0},
      {42, -kInf, 0},
      {kInf, kSmallest, kInf},
      // NaN, from NaN inputs or from inf / inf.
      {kInf, kInf, kNaN},
      {-kInf, kInf, kNaN},
      {kNaN, 42, kNaN},
      {42, kNaN, kNaN},
      {-kNaN, 42, kNaN},
      {kNaN, kNaN, kNaN},
      {kNaN, kInf, kNaN},
  };
  return cases;
}

TEST(SharePercentTest, MatchesTheHandCheckedTable) {
  for (const ShareCase& c : ShareCases()) {
    SCOPED_TRACE(Describe(c.part) + " of " + Describe(c.whole));
    const float percent = SharePercent(c.part, c.whole);
    if (std::isnan(c.percent)) {
      // Every NaN comes out as the positive quiet NaN.
      EXPECT_EQ(Bits(percent), kQuietNaNBits) << Describe(percent);
    } else {
      EXPECT_EQ(Bits(percent), Bits(c.percent))
          << Describe(percent) << " instead of " << Describe(c.percent);
    }
  }
}

TEST(SharePercentTest, ZeroSharesArePositiveZeros) {
  for (float part : {0.0f, -0.0f, 1.0f, -1.0f, kSmallest, -kSmallest}) {
    for (float whole : {0.0f, -0.0f, 1000.0f, -1000.0f, kInf, -kInf, FLT_MAX}) {
      const float percent = SharePercent(part, whole);
      if (percent == 0) {
        EXPECT_FALSE(std::signbit(percent)) << part << " of " << whole;
      }
    }
  }
}

}  // namespace
}  // namespace ofstats
