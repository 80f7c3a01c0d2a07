/*
 * Checks two ways of turning a double into a single: RoundToFloat, which takes the nearest single
 * with ties to even, and RoundHalfUp, which takes the floor of the value plus a half. Tables that
 * pair a double with the single expected run through a loop, and NaN has checks of its own. Ties
 * are written as sums of powers of two, which a double holds exactly, so a case lies on the tie or
 * one small step beside it.
 */
#include "common/round_to_float.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <vector>

#include "support/float_limits.h"

namespace ofstats {
namespace {

using testing::kInf;

// Half-way between the largest single, 2^128 - 2^104, and 2^128.
const double kHalfwayToOverflow = 0x1p128 - 0x1p103;

// The label goes to SCOPED_TRACE, so that a failure inside the loop names its row.
struct SingleCase {
  const char* label;
  double value;
  float single;
};

// Singles from 1 to 2 lie 2^-23 apart, so 1 + 2^-24 is a tie. It goes down to 1, whose last bit is
// even, while 1 + 3 * 2^-24 goes up to 1 + 2^-22.
TEST(RoundToFloatTest, RoundsToTheNearestSingleTiesToEven) {
  const std::vector<SingleCase> cases = {
      {"exact", 1.5, 1.5f},
      {"one tenth", 0.1, 0.1f},
      {"negative", -1234.5678, -1234.5678f},
      {"just below the tie goes down", 1.0 + 0x1p-24 - 0x1p-52, 1.0f},
      {"tie to even, down", 1.0 + 0x1p-24, 1.0f},
      {"just above the tie goes up", 1.0 + 0x1p-24 + 0x1p-52, 1.0f + 0x1p-23f},
      {"tie to even, up", 1.0 + 3 * 0x1p-24, 1.0f + 0x1p-22f},
      {"negative tie to even", -(1.0 + 0x1p-24), -1.0f},
      {"whole number beyond 2^24, tie", 16777217.0, 16777216.0f},
      {"whole number beyond 2^24, tie up", 16777219.0, 16777220.0f},
      {"half the smallest subnormal is a tie to zero", 0x1p-150, 0.0f},
      {"just above half the smallest subnormal", 0x1p-150 + 0x1p-170,
       std::numeric_limits<float>::denorm_min()},
      {"largest single", static_cast<double>(FLT_MAX), FLT_MAX},
      {"just below the half-way point to 2^128", std::nextafter(kHalfwayToOverflow, 0.0), FLT_MAX},
      {"the half-way point to 2^128", kHalfwayToOverflow, kInf},
      {"2^128", 0x1p128, kInf},
      {"largest double", DBL_MAX, kInf},
      {"infinity", std::numeric_limits<double>::infinity(), kInf},
      {"negative, just above minus the half-way point", -std::nextafter(kHalfwayToOverflow, 0.0),
       -FLT_MAX},
      {"negative half-way point", -kHalfwayToOverflow, -kInf},
      {"negative largest double", -DBL_MAX, -kInf},
      {"negative infinity", -std::numeric_limits<double>::infinity(), -kInf},
  };
  for (const SingleCase& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(RoundToFloat(c.value), c.single);
  }
}

// NaN equals nothing, not even itself, and -0 equals +0, so EXPECT_EQ could not check either.
TEST(RoundToFloatTest, KeepsNaNAndTheSignOfZero) {
  EXPECT_TRUE(std::isnan(RoundToFloat(std::numeric_limits<double>::quiet_NaN())));
  EXPECT_TRUE(std::isnan(RoundToFloat(-std::numeric_limits<double>::quiet_NaN())));
  EXPECT_TRUE(std::signbit(RoundToFloat(-0.0)));
  // Half the smallest subnormal is 2^-150, so this value rounds to zero and must still keep its
  // minus sign.
  EXPECT_TRUE(std::signbit(RoundToFloat(-0x1p-160)));
  EXPECT_FALSE(std::signbit(RoundToFloat(0.0)));
}

// A negative half goes up as well: -2.5 + 0.5 is -2, whose floor is -2.
TEST(RoundHalfUpTest, TakesTheFloorOfXPlusAHalf) {
  const std::vector<SingleCase> cases = {
      {"zero", 0.0, 0.0f},
      {"below a half", 0.49, 0.0f},
      {"a half goes up", 0.5, 1.0f},
      {"one and a half goes up", 1.5, 2.0f},
      {"two and a half goes up, not to even", 2.5, 3.0f},
      {"just below a half", 2.4999999, 2.0f},
      {"minus a half goes up to zero", -0.5, 0.0f},
      {"minus one and a half goes up", -1.5, -1.0f},
      {"minus two and a half goes up", -2.5, -2.0f},
      {"just below minus a half", -0.5000001, -1.0f},
      {"minus a small fraction", -0.4, 0.0f},
      // The sum is formed in double precision: the double just below a half,
      // plus a half, rounds to exactly 1.
      {"double just below a half", 0.49999999999999994, 1.0f},
      {"large whole number stored as the nearest single", 16777217.0, 16777216.0f},
      {"too large for single precision", 1e300, kInf},
      {"too small for single precision", -1e300, -kInf},
  };
  for (const SingleCase& c : cases) {
    SCOPED_TRACE(c.label);
    // The rows that expect 0 accept a zero of either sign.
    EXPECT_EQ(RoundHalfUp(c.value), c.single);
  }
  EXPECT_TRUE(std::isnan(RoundHalfUp(std::numeric_limits<double>::quiet_NaN())));
}

}  // namespace
}  // namespace ofstats
