#include "standings/share_percent.h"

#include <bit>
#include <cstdint>
#include <limits>

namespace ofstats {

namespace {

constexpr uint64_t kTopBit = uint64_t{1} << 63;

// A value with a 64-bit mantissa and an unbounded exponent. A finite value is
// mantissa * 2^(exponent - 63), with the top bit of the mantissa set, so the
// exponent is that of the leading bit.
struct Extended {
  enum class Kind { kZero, kFinite, kInfinity, kNaN };
  Kind kind = Kind::kZero;
  bool negative = false;
  int exponent = 0;
  uint64_t mantissa = 0;
};

Extended OfKind(Extended::Kind kind, bool negative) {
  Extended x;
  x.kind = kind;
  x.negative = negative;
  return x;
}

// An unsigned 128-bit number as two halves.
struct Wide {
  uint64_t hi = 0;
  uint64_t lo = 0;
};

bool IsZero(Wide n) { return n.hi == 0 && n.lo == 0; }

Wide ShiftLeft(Wide n, int count) {
  if (count == 0) return n;
  if (count >= 128) return Wide{};
  if (count >= 64) return Wide{n.lo << (count - 64), 0};
  return Wide{(n.hi << count) | (n.lo >> (64 - count)), n.lo << count};
}

Wide ShiftRight(Wide n, int count) {
  if (count == 0) return n;
  if (count >= 128) return Wide{};
  if (count >= 64) return Wide{0, n.hi >> (count - 64)};
  return Wide{n.hi >> count, (n.lo >> count) | (n.hi << (64 - count))};
}

// The bits of n below bit `count` (count from 0 to 128).
bool AnyBitBelow(Wide n, int count) {
  if (count <= 0) return false;
  if (count >= 128) return !IsZero(n);
  if (count == 64) return n.lo != 0;
  if (count > 64) return n.lo != 0 || (n.hi << (128 - count)) != 0;
  return (n.lo << (64 - count)) != 0;
}

Wide Add(Wide a, Wide b) {
  Wide sum{a.hi + b.hi, a.lo + b.lo};
  if (sum.lo < a.lo) ++sum.hi;
  return sum;
}

Wide Subtract(Wide a, Wide b) {
  Wide difference{a.hi - b.hi, a.lo - b.lo};
  if (a.lo < b.lo) --difference.hi;
  return difference;
}

int LeadingBit(Wide n) {
  if (n.hi != 0) return 127 - std::countl_zero(n.hi);
  return 63 - std::countl_zero(n.lo);
}

// Rounds n * 2^scale to 64 bits, to nearest and ties to even. `sticky` says
// that the exact value is a little above n * 2^scale (by less than 2^scale);
// it is only ever set when n has more than 64 bits. n is not 0.
Extended Round(bool negative, int scale, Wide n, bool sticky) {
  const int leading = LeadingBit(n);
  Extended x;
  x.kind = Extended::Kind::kFinite;
  x.negative = negative;
  x.exponent = scale + leading;
  if (leading <= 63) {
    x.mantissa = n.lo << (63 - leading);
    return x;
  }
  const int dropped = leading - 63;
  x.mantissa = ShiftRight(n, dropped).lo;
  const bool half = (ShiftRight(n, dropped - 1).lo & 1) != 0;
  const bool below = sticky || AnyBitBelow(n, dropped - 1);
  if (half && (below || (x.mantissa & 1))) {
    ++x.mantissa;
    if (x.mantissa == 0) {
      x.mantissa = kTopBit;
      ++x.exponent;
    }
  }
  return x;
}

// (high * 2^64) / divisor, for a divisor with its top bit set and high below
// it, so that the quotient fits in 64 bits; the remainder goes to
// `remainder`. Long division in base 2^32, two quotient digits, each estimated
// from the top digits and corrected.
uint64_t DivideWide(uint64_t high, uint64_t divisor, uint64_t& remainder) {
  constexpr uint64_t kBase = uint64_t{1} << 32;
  const uint64_t divisorHigh = divisor >> 32;
  const uint64_t divisorLow = divisor & 0xFFFFFFFF;

  uint64_t upper = high / divisorHigh;
  uint64_t rest = high - upper * divisorHigh;
  while (upper >= kBase || upper * divisorLow > rest * kBase) {
    --upper;
    rest += divisorHigh;
    if (rest >= kBase) break;
  }
  // high * 2^32 - upper * divisor is below the divisor; the arithmetic wraps
  // around 2^64 on the way but the result fits.
  const uint64_t middle = high * kBase - upper * divisor;

  uint64_t lower = middle / divisorHigh;
  rest = middle - lower * divisorHigh;
  while (lower >= kBase || lower * divisorLow > rest * kBase) {
    --lower;
    rest += divisorHigh;
    if (rest >= kBase) break;
  }
  remainder = middle * kBase - lower * divisor;
  return upper * kBase + lower;
}

Extended FromSingle(float value) {
  const uint32_t bits = std::bit_cast<uint32_t>(value);
  const bool negative = (bits >> 31) != 0;
  const int biased = static_cast<int>((bits >> 23) & 0xFF);
  const uint64_t fraction = bits & 0x7FFFFF;
  if (biased == 0xFF) {
    return OfKind(fraction != 0 ? Extended::Kind::kNaN : Extended::Kind::kInfinity, negative);
  }
  if (biased == 0) {
    if (fraction == 0) return OfKind(Extended::Kind::kZero, negative);
    // Subnormal: fraction * 2^-149.
    const int leading = 63 - std::countl_zero(fraction);
    Extended x;
    x.kind = Extended::Kind::kFinite;
    x.negative = negative;
    x.exponent = leading - 149;
    x.mantissa = fraction << (63 - leading);
    return x;
  }
  Extended x;
  x.kind = Extended::Kind::kFinite;
  x.negative = negative;
  x.exponent = biased - 127;
  x.mantissa = (fraction | 0x800000) << 40;
  return x;
}

Extended Divide(const Extended& a, const Extended& b) {
  using Kind = Extended::Kind;
  const bool negative = a.negative != b.negative;
  if (a.kind == Kind::kNaN || b.kind == Kind::kNaN) return OfKind(Kind::kNaN, false);
  if (a.kind == Kind::kInfinity) {
    return OfKind(b.kind == Kind::kInfinity ? Kind::kNaN : Kind::kInfinity, negative);
  }
  if (a.kind == Kind::kZero) {
    return OfKind(b.kind == Kind::kZero ? Kind::kNaN : Kind::kZero, negative);
  }
  if (b.kind == Kind::kInfinity) return OfKind(Kind::kZero, negative);
  if (b.kind == Kind::kZero) return OfKind(Kind::kInfinity, negative);

  // The integer bit of a.mantissa / b.mantissa, 64 bits of fraction and one
  // more, so that the quotient has at least 64 bits and a rounding bit; the
  // remainder tells whether anything is left below.
  const uint64_t integer = a.mantissa >= b.mantissa ? 1 : 0;
  uint64_t remainder = a.mantissa - integer * b.mantissa;
  const uint64_t fraction = DivideWide(remainder, b.mantissa, remainder);
  const uint64_t last = remainder >= b.mantissa - remainder ? 1 : 0;
  if (last != 0) remainder -= b.mantissa - remainder;
  const Wide quotient{(integer << 1) | (fraction >> 63), (fraction << 1) | last};
  return Round(negative, a.exponent - b.exponent - 65, quotient, remainder != 0);
}

Extended TimesHundred(const Extended& x) {
  if (x.kind != Extended::Kind::kFinite) return x;
  // The exact product, from the two 32-bit halves of the mantissa.
  const uint64_t high = (x.mantissa >> 32) * 100;
  const uint64_t low = (x.mantissa & 0xFFFFFFFF) * 100;
  const Wide product = Add(Wide{high >> 32, high << 32}, Wide{0, low});
  return Round(x.negative, x.exponent - 63, product, false);
}

bool MagnitudeBelow(const Extended& a, const Extended& b) {
  if (a.exponent != b.exponent) return a.exponent < b.exponent;
  return a.mantissa < b.mantissa;
}

// a + b for finite a and b.
Extended AddFinite(Extended a, Extended b) {
  if (MagnitudeBelow(a, b)) {
    const Extended larger = b;
    b = a;
    a = larger;
  }
  // The larger mantissa sits at bits 126 to 63, leaving a bit free for the
  // carry of a sum; the smaller is aligned below it, and whatever falls off
  // the bottom is kept as a sticky bit.
  const int scale = a.exponent - 126;
  const Wide big = ShiftLeft(Wide{0, a.mantissa}, 63);
  const Wide placed = ShiftLeft(Wide{0, b.mantissa}, 63);
  const int distance = a.exponent - b.exponent;
  const Wide small = ShiftRight(placed, distance);
  const bool sticky = AnyBitBelow(placed, distance);
  if (a.negative == b.negative) return Round(a.negative, scale, Add(big, small), sticky);
  Wide difference = Subtract(big, small);
  // The lost bits of the smaller value are taken from the difference: one
  // unit less, with something left over below it.
  if (sticky) difference = Subtract(difference, Wide{0, 1});
  if (IsZero(difference)) return OfKind(Extended::Kind::kZero, false);
  return Round(a.negative, scale, difference, sticky);
}

Extended PlusHalf(const Extended& x) {
  Extended half;
  half.kind = Extended::Kind::kFinite;
  half.exponent = -1;
  half.mantissa = kTopBit;
  if (x.kind == Extended::Kind::kZero) return half;
  if (x.kind != Extended::Kind::kFinite) return x;
  return AddFinite(x, half);
}

Extended Floor(const Extended& x) {
  if (x.kind != Extended::Kind::kFinite || x.exponent >= 63) return x;
  if (x.exponent < 0) {
    if (!x.negative) return OfKind(Extended::Kind::kZero, false);
    Extended minusOne = x;
    minusOne.exponent = 0;
    minusOne.mantissa = kTopBit;
    return minusOne;
  }
  const uint64_t fractionMask = (kTopBit >> x.exponent) - 1;
  Extended whole = x;
  whole.mantissa &= ~fractionMask;
  if (x.negative && (x.mantissa & fractionMask) != 0) {
    // Down for a negative value is away from zero: one more unit.
    whole.mantissa += fractionMask + 1;
    if (whole.mantissa == 0) {
      whole.mantissa = kTopBit;
      ++whole.exponent;
    }
  }
  return whole;
}

// Rounds a whole number (0, an infinity, NaN or a value of at least 1 in
// magnitude) to single precision, to nearest and ties to even. Beyond the
// single range it is an infinity; NaN is the positive quiet NaN.
float ToSingleWhole(const Extended& x) {
  using Kind = Extended::Kind;
  const uint32_t sign = x.negative ? 0x80000000u : 0;
  switch (x.kind) {
    case Kind::kNaN:
      return std::numeric_limits<float>::quiet_NaN();
    case Kind::kInfinity:
      return std::bit_cast<float>(sign | 0x7F800000u);
    case Kind::kZero:
      return std::bit_cast<float>(sign);
    case Kind::kFinite:
      break;
  }
  uint64_t mantissa = x.mantissa >> 40;
  int exponent = x.exponent;
  const bool half = ((x.mantissa >> 39) & 1) != 0;
  const bool below = (x.mantissa & ((uint64_t{1} << 39) - 1)) != 0;
  if (half && (below || (mantissa & 1))) {
    ++mantissa;
    if (mantissa == (uint64_t{1} << 24)) {
      mantissa >>= 1;
      ++exponent;
    }
  }
  if (exponent > 127) return std::bit_cast<float>(sign | 0x7F800000u);
  const uint32_t biased = static_cast<uint32_t>(exponent + 127);
  return std::bit_cast<float>(sign | (biased << 23) | (static_cast<uint32_t>(mantissa) & 0x7FFFFF));
}

}  // namespace

float SharePercent(float part, float whole) {
  if (whole == 0) return 0;
  Extended share = Divide(FromSingle(part), FromSingle(whole));
  share = TimesHundred(share);
  share = PlusHalf(share);
  const float percent = ToSingleWhole(Floor(share));
  return percent == 100 ? 99 : percent;
}

}  // namespace ofstats
