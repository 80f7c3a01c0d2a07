#include "standings/share_percent.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "support/float_limits.h"

namespace ofstats {
namespace {

using testing::kInf;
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

// The same value, sign of zero included; any NaN matches any NaN.
bool SameResult(float a, float b) {
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
  return Bits(a) == Bits(b);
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

// Where long double is the 80-bit extended format of the x86-64 hardware, the
// shares are checked against the hardware's own arithmetic.
#if defined(__x86_64__) || defined(_M_X64)
constexpr bool kHardwareExtended = std::numeric_limits<long double>::digits == 64;
#else
constexpr bool kHardwareExtended = false;
#endif

float HardwareSingle(long double x) {
  // Half-way between the largest single and 2^128.
  const long double overflow = 0x1p128L - 0x1p103L;
  if (std::isnan(x)) return kNaN;
  if (x >= overflow) return kInf;
  if (x <= -overflow) return -kInf;
  return static_cast<float>(x);
}

float HardwareSharePercent(float part, float whole) {
  if (whole == 0) return 0;
  long double share = static_cast<long double>(part) / static_cast<long double>(whole);
  share = share * 100.0L;
  share = share + 0.5L;
  const float percent = HardwareSingle(std::floor(share));
  return percent == 100 ? 99 : percent;
}

class HardwareComparison {
 public:
  void Check(float part, float whole) {
    ++checked_;
    const float expected = HardwareSharePercent(part, whole);
    const float actual = SharePercent(part, whole);
    if (std::isnan(actual) && Bits(actual) != kQuietNaNBits) {
      Report(part, whole, expected, actual);
    } else if (!SameResult(expected, actual)) {
      Report(part, whole, expected, actual);
    }
  }

  long checked() const { return checked_; }
  long mismatches() const { return mismatches_; }

 private:
  void Report(float part, float whole, float expected, float actual) {
    if (++mismatches_ <= 20) {
      ADD_FAILURE() << Describe(part) << " of " << Describe(whole) << ": " << Describe(actual)
                    << " instead of " << Describe(expected);
    }
  }

  long checked_ = 0;
  long mismatches_ = 0;
};

float RandomFloat(std::mt19937_64& random) {
  return std::bit_cast<float>(static_cast<uint32_t>(random()));
}

// A float with a random sign and mantissa and an exponent of 2^exponent.
float RandomFloatNear(std::mt19937_64& random, int exponent) {
  const uint32_t bits = static_cast<uint32_t>(random());
  return std::ldexp(std::bit_cast<float>((bits & 0x807FFFFF) | 0x3F800000), exponent);
}

// Each of the following compares SharePercent with the hardware's own
// arithmetic on one kind of pair; they are tests of their own so that they
// run side by side (each one random series of its own).
class SharePercentHardwareTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if constexpr (!kHardwareExtended) {
      GTEST_SKIP() << "long double is not the x86-64 80-bit extended format here";
    }
  }
  // No pair of the `least` checked or more differs from the hardware's.
  void ExpectNoMismatchOf(long least) {
    EXPECT_GE(compare.checked(), least);
    EXPECT_EQ(compare.mismatches(), 0) << "of " << compare.checked() << " pairs";
  }

  HardwareComparison compare;
  std::mt19937_64 random{20240611};
};

TEST_F(SharePercentHardwareTest, MatchesItOnTheCasesAndEveryPairOfEdges) {
  for (const ShareCase& c : ShareCases()) compare.Check(c.part, c.whole);

  // Every pair of a set of edge values.
  const float edges[] = {0.0f,
                         -0.0f,
                         kSmallest,
                         -kSmallest,
                         2 * kSmallest,
                         3 * kSmallest,
                         FLT_MIN - kSmallest,
                         FLT_MIN,
                         -FLT_MIN,
                         std::nextafter(FLT_MIN, 1.0f),
                         1e-38f,
                         0.5f,
                         -0.5f,
                         1.0f,
                         -1.0f,
                         std::nextafter(1.0f, 0.0f),
                         std::nextafter(1.0f, 2.0f),
                         3.0f,
                         42.0f,
                         100.0f,
                         -100.0f,
                         200.0f,
                         16777215.0f,
                         16777216.0f,
                         1e36f,
                         3e38f,
                         std::nextafter(FLT_MAX, 0.0f),
                         FLT_MAX,
                         -FLT_MAX,
                         kInf,
                         -kInf,
                         kNaN,
                         -kNaN,
                         std::bit_cast<float>(uint32_t{0x7F800001}),
                         std::bit_cast<float>(uint32_t{0xFFBFFFFF})};
  for (float part : edges) {
    for (float whole : edges) compare.Check(part, whole);
  }
  ExpectNoMismatchOf(1'000);
}

TEST_F(SharePercentHardwareTest, MatchesItOnRandomBitPatterns) {
  // Random bit patterns: every kind of float, mostly far apart in size.
  // (The part is drawn first: the order in which arguments are evaluated is
  // up to the compiler.)
  for (int i = 0; i < 2'000'000; ++i) {
    const float part = RandomFloat(random);
    compare.Check(part, RandomFloat(random));
  }
  ExpectNoMismatchOf(2'000'000);
}

TEST_F(SharePercentHardwareTest, MatchesItNearTheRangeOfTheShares) {
  // Random mantissas whose quotient lies near the range of the shares.
  for (int i = 0; i < 2'000'000; ++i) {
    const int exponent = static_cast<int>(random() % 250) - 125;
    const int apart = static_cast<int>(random() % 16) - 10;
    const int wholeExponent =
        exponent + apart < -126 || exponent + apart > 127 ? exponent : exponent + apart;
    const float part = RandomFloatNear(random, exponent);
    compare.Check(part, RandomFloatNear(random, wholeExponent));
  }
  ExpectNoMismatchOf(2'000'000);
}

TEST_F(SharePercentHardwareTest, MatchesItOnArmies) {
  // Armies as they come: whole numbers up to 100000, the part not above the
  // whole, now and then negative.
  for (int i = 0; i < 1'500'000; ++i) {
    const uint64_t whole = random() % 100001;
    const uint64_t part = whole == 0 ? 0 : random() % (whole + 1);
    const float sign = random() % 16 == 0 ? -1.0f : 1.0f;
    compare.Check(sign * static_cast<float>(part), static_cast<float>(whole));
  }
  ExpectNoMismatchOf(1'500'000);
}

TEST_F(SharePercentHardwareTest, MatchesItOnEveryPartOfSmallWholes) {
  // Every part of every whole up to 2000, where the halves fall on or next to
  // a whole number, and the neighbouring singles of each part.
  for (int whole = 1; whole <= 2000; ++whole) {
    const float w = static_cast<float>(whole);
    for (int part = 0; part <= whole; ++part) {
      const float p = static_cast<float>(part);
      compare.Check(p, w);
      compare.Check(std::nextafter(p, kInf), w);
      compare.Check(std::nextafter(p, -kInf), w);
      compare.Check(-p, w);
    }
  }
  ExpectNoMismatchOf(8'000'000);
}

TEST_F(SharePercentHardwareTest, MatchesItOnMultiplesAndHalvings) {
  // Exact multiples and halvings of random values.
  for (int i = 0; i < 500'000; ++i) {
    const float whole = RandomFloatNear(random, static_cast<int>(random() % 200) - 100);
    const float factor = static_cast<float>(random() % 5) * 0.5f;
    compare.Check(whole * factor, whole);
    compare.Check(whole, whole * 2);
  }
  ExpectNoMismatchOf(1'000'000);
}

}  // namespace
}  // namespace ofstats
