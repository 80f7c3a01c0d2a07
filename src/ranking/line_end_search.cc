#include "ranking/line_end_search.h"

#include <bit>
#include <cstring>

#include "platform/processors.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#define OF_STATS_SSE2 1
#endif

// On x86-64 a search for processors with AVX2 and carry-less
// multiplication. Its code is built for those instructions, and its pass
// has everything it calls built into it, so that the search itself is too.
#if defined(__x86_64__)
#include <immintrin.h>
#define OF_STATS_AVX2 1
#define OF_STATS_AVX2_CODE __attribute__((target("avx2,pclmul,popcnt,bmi")))
#define OF_STATS_AVX2_PASS __attribute__((target("avx2,pclmul,popcnt,bmi"), flatten))
#endif

namespace ofstats {

namespace {

// The bytes whose name lines' ends are gathered before they are offered.
constexpr size_t kGroup = 64 * kSearchBlock;
// At most one name line ends in every second byte, and the gathering writes
// up to three past the last.
constexpr size_t kGroupNameEnds = kGroup / 2 + 3;

bool Always() { return true; }

// The eight bytes from `p` on as a word whose low byte is p[0].
inline uint64_t LittleEndianWord(const char* p) {
  uint64_t word;
  std::memcpy(&word, p, 8);
  if constexpr (std::endian::native == std::endian::big) {
    uint64_t swapped = 0;
    for (int i = 0; i < 8; ++i) swapped = (swapped << 8) | ((word >> (8 * i)) & 0xFF);
    word = swapped;
  }
  return word;
}

// Each bit i set when an odd number of bits 0 to i of `bits` are set.
inline uint64_t PrefixParity(uint64_t bits) {
  bits ^= bits << 1;
  bits ^= bits << 2;
  bits ^= bits << 4;
  bits ^= bits << 8;
  bits ^= bits << 16;
  bits ^= bits << 32;
  return bits;
}

// The plain search of a block, eight bytes at a time: a byte's high bit is
// set where it is a carriage return, then the eight high bits are gathered
// by a multiplication.
struct PlainBlocks {
  static uint64_t CarriageReturns(const char* p) {
    uint64_t bits = 0;
    for (size_t i = 0; i < kSearchBlock; i += 8) {
      const uint64_t x =
          LittleEndianWord(p + i) ^ 0x0D0D0D0D0D0D0D0Dull;  // zero bytes where '\r' stood
      // Exact zero-byte test: no false hits from borrows.
      const uint64_t low7 = 0x7F7F7F7F7F7F7F7Full;
      const uint64_t zero = ~(((x & low7) + low7) | x | low7);
      bits |= ((zero >> 7) * 0x0102040810204080ull >> 56) << i;
    }
    return bits;
  }
  static uint64_t Parity(uint64_t bits) { return PrefixParity(bits); }
  static size_t Count(uint64_t bits) { return static_cast<size_t>(std::popcount(bits)); }
  static size_t Lowest(uint64_t bits) { return static_cast<size_t>(std::countr_zero(bits)); }
};

#if defined(OF_STATS_SSE2)
// The same with SSE2: a block in four loads.
struct Sse2Blocks : PlainBlocks {
  static uint64_t CarriageReturns(const char* p) {
    const __m128i wanted = _mm_set1_epi8('\r');
    const auto quarter = [&](int i) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
      return static_cast<uint64_t>(
          static_cast<uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, wanted))));
    };
    return quarter(0) | quarter(1) << 16 | quarter(2) << 32 | quarter(3) << 48;
  }
};
#endif

#if defined(OF_STATS_AVX2)
// The same with AVX2: a block in two loads, and the running parity as one
// carry-less multiplication by all ones.
struct Avx2Blocks {
  OF_STATS_AVX2_CODE static uint64_t CarriageReturns(const char* p) {
    const __m256i wanted = _mm256_set1_epi8('\r');
    const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32));
    const auto lowBits =
        static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(low, wanted)));
    const auto highBits =
        static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(high, wanted)));
    return uint64_t{lowBits} | uint64_t{highBits} << 32;
  }
  OF_STATS_AVX2_CODE static uint64_t Parity(uint64_t bits) {
    const __m128i product =
        _mm_clmulepi64_si128(_mm_set_epi64x(0, static_cast<long long>(bits)), _mm_set1_epi8(-1), 0);
    return static_cast<uint64_t>(_mm_cvtsi128_si64(product));
  }
  OF_STATS_AVX2_CODE static size_t Count(uint64_t bits) {
    return static_cast<size_t>(_mm_popcnt_u64(bits));
  }
  // TZCNT gives 64 for no bits by itself.
  OF_STATS_AVX2_CODE static size_t Lowest(uint64_t bits) {
    return static_cast<size_t>(_tzcnt_u64(bits));
  }
};

bool CanRunAvx2() { return RunsAvx2Search(); }
#endif

// Where a pass tests no column: every line end passes.
struct NoColumn {
  explicit NoColumn(const NameTailFilter::TailTest&) {}
  static constexpr bool kTests = false;
  static uint64_t Passing(const char*) { return ~uint64_t{0}; }
};

#if defined(OF_STATS_AVX2)
// The column test of the filter for a whole block with AVX2: bit i set when
// a line that ends at block[i] may be a name by the byte at the filter's
// column (NameTailFilter::TailTest::MayHaveColumnByte), which stands
// Column + 1 bytes before it. A line shorter than that is no name given
// (every name reaches back past the column), so whatever the byte there
// (of a line before, or of the bytes before the buffer) the bit may say
// anything of it. The block must have Column + 1 readable bytes before it.
class Avx2Column {
 public:
  static constexpr bool kTests = true;

  OF_STATS_AVX2_CODE explicit Avx2Column(const NameTailFilter::TailTest& tails)
      : back_(tails.Column + 1) {
    // The bytes of the column as a table by their low four bits: entry l
    // of `low` has bit h set when byte 16 h + l (h below 8) stands there,
    // of `high` when byte 16 (h + 8) + l does.
    alignas(32) uint8_t low[32] = {};
    alignas(32) uint8_t high[32] = {};
    size_t members = 0;
    unsigned member = 0;
    for (unsigned byte = 0; byte < 256; ++byte) {
      if (((tails.ColumnBytes[byte / 64] >> (byte % 64)) & 1) == 0) continue;
      ++members;
      member = byte;
      uint8_t* const table = byte < 128 ? low : high;
      table[byte % 16] |= static_cast<uint8_t>(1U << (byte / 16 % 8));
      table[byte % 16 + 16] = table[byte % 16];
    }
    one_ = members == 1;
    member_ = _mm256_set1_epi8(static_cast<char>(member));
    low_ = _mm256_load_si256(reinterpret_cast<const __m256i*>(low));
    high_ = _mm256_load_si256(reinterpret_cast<const __m256i*>(high));
    bitOf_ = _mm256_setr_epi8(1, 2, 4, 8, 16, 32, 64, -128, 1, 2, 4, 8, 16, 32, 64, -128, 1, 2, 4,
                              8, 16, 32, 64, -128, 1, 2, 4, 8, 16, 32, 64, -128);
  }

  OF_STATS_AVX2_CODE uint64_t Passing(const char* block) const {
    const char* const column = block - back_;
    return uint64_t{Half(column)} | uint64_t{Half(column + 32)} << 32;
  }

  // Passes over the whole blocks from `offset` on, before `end` (at most
  // 127 of them), up to the first that holds a line end whose column
  // passes, and returns its offset (`end` when none does); adds the line
  // ends of the blocks passed over to `lineEnds`. Where the test pays, most
  // blocks are passed over so, the line ends only counted, in a few
  // instructions a block.
  OF_STATS_AVX2_CODE size_t SkipFailing(const char* bytes, size_t offset, size_t end,
                                        size_t& lineEnds) const {
    const __m256i wanted = _mm256_set1_epi8('\r');
    // The line ends counted in each byte: at most two a block.
    __m256i counts = _mm256_setzero_si256();
    for (; offset < end; offset += kSearchBlock) {
      const char* const p = bytes + offset;
      const __m256i low =
          _mm256_cmpeq_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)), wanted);
      const __m256i high =
          _mm256_cmpeq_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32)), wanted);
      const __m256i passing = _mm256_or_si256(
          _mm256_and_si256(
              low, Members(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p - back_)))),
          _mm256_and_si256(
              high, Members(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32 - back_)))));
      if (!_mm256_testz_si256(passing, passing)) break;
      counts = _mm256_sub_epi8(_mm256_sub_epi8(counts, low), high);
    }
    const __m256i sums = _mm256_sad_epu8(counts, _mm256_setzero_si256());
    const __m128i pairs =
        _mm_add_epi64(_mm256_castsi256_si128(sums), _mm256_extracti128_si256(sums, 1));
    lineEnds += static_cast<size_t>(_mm_cvtsi128_si64(pairs)) +
                static_cast<size_t>(_mm_extract_epi64(pairs, 1));
    return offset;
  }

 private:
  // The bits of Passing for the 32 bytes from `p` on.
  OF_STATS_AVX2_CODE uint32_t Half(const char* p) const {
    const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    return static_cast<uint32_t>(_mm256_movemask_epi8(Members(bytes)));
  }
  // All ones in each byte of `bytes` that stands in the column, zeros in
  // the others.
  OF_STATS_AVX2_CODE __m256i Members(__m256i bytes) const {
    if (one_) return _mm256_cmpeq_epi8(bytes, member_);
    const __m256i nibble = _mm256_set1_epi8(0x0F);
    const __m256i lows = _mm256_and_si256(bytes, nibble);
    const __m256i highs = _mm256_and_si256(_mm256_srli_epi16(bytes, 4), nibble);
    // The row of the byte's high four bits, of the table its high bit picks.
    const __m256i row = _mm256_blendv_epi8(_mm256_shuffle_epi8(low_, lows),
                                           _mm256_shuffle_epi8(high_, lows), bytes);
    const __m256i hit = _mm256_and_si256(row, _mm256_shuffle_epi8(bitOf_, highs));
    return _mm256_xor_si256(_mm256_cmpeq_epi8(hit, _mm256_setzero_si256()), _mm256_set1_epi8(-1));
  }

  size_t back_;
  bool one_;
  __m256i member_;
  __m256i low_;
  __m256i high_;
  __m256i bitOf_;
};
#endif

// Writes `base` plus the place of each bit set in `bits`, lowest first, to
// `out` and returns how many there are. Up to three more places after them
// are written too, to be written over. `Bits` counts the bits and finds the
// lowest, giving 64 for no bits at all; only where it does so without a test
// of its own (TZCNT) do the four writes below stay free of branches.
template <class Bits>
inline size_t GatherBits(uint64_t bits, uint32_t base, uint32_t* out) {
  const size_t count = Bits::Count(bits);
  // Four at once with no test between them: a block rarely has more.
  const auto next = [&] {
    const auto at = base + static_cast<uint32_t>(Bits::Lowest(bits));
    bits &= bits - 1;
    return at;
  };
  out[0] = next();
  out[1] = next();
  out[2] = next();
  out[3] = next();
  for (size_t i = 4; i < count; i += 4) {
    out[i] = next();
    out[i + 1] = next();
    out[i + 2] = next();
    out[i + 3] = next();
  }
  return count;
}

// Whether a pass tests the column of the group of blocks after one in
// which `passed` of `ends` line ends passed it: while it turns away at
// least three in four, and otherwise in one group of every
// kColumnRetryGroups, to see whether it pays again. A pass starts by
// testing it, so a read buffer of 128 KiB (32 groups) tests it in its first
// group at least; a group tested where it does not pay costs about three
// untested, and retrying once in sixteen groups cost 5-9 % of a pass over
// every line of names that the column lets through.
constexpr size_t kColumnRetryGroups = 64;
struct ColumnChoice {
  bool Testing() const { return untested == 0; }
  void After(size_t ends, size_t passed) {
    if (untested != 0) {
      --untested;
    } else if (4 * passed > ends) {
      untested = kColumnRetryGroups - 1;
    }
  }
  size_t untested = 0;  // the groups still to pass before it is tested again
};

// Offers the line ends gathered in `ends` whose tail `tails` lets through,
// two at a time, most of which the filter turns away: `place(e)` is where
// the line end that e stands for is in `bytes`, and `offer(end, e, i)`
// offers it, the i-th gathered. Returns false when an offer ends the pass.
template <class Place, class Offer>
inline bool OfferTails(const char* bytes, const uint32_t* ends, size_t gathered,
                       NameTailFilter::TailTest tails, Place place, Offer offer) {
  for (size_t i = 0; i < gathered; i += 2) {
    const char* const first = bytes + place(ends[i]);
    const bool firstMay = tails.MayEndAt(first);
    const char* const second = i + 1 < gathered ? bytes + place(ends[i + 1]) : first;
    const bool secondMay = i + 1 < gathered && tails.MayEndAt(second);
    if (firstMay || secondMay) {
      bool wanted = true;
      if (firstMay) wanted = offer(first, ends[i], i);
      if (secondMay && wanted) wanted = offer(second, ends[i + 1], i + 1);
      if (!wanted) return false;
    }
  }
  return true;
}

// The pass over the pairs (LineEndSearch::PassPairs) with `Blocks`
// searching each block, and with `Column` testing the byte at the filter's
// column of each line of a block at once, where it pays.
template <class Blocks, class Column = NoColumn>
inline std::optional<size_t> PassPairsWith(CarriageReturnWalk& walk, NameTailFilter::TailTest tails,
                                           NameLineCandidates& candidates) {
  size_t ended = 0;  // the line ends passed before the group
  // The blocks are walked here rather than through `walk`, so that their
  // position and line ends stay out of memory until the pass ends.
  const char* const bytes = walk.Bytes;
  const size_t size = walk.Size;
  size_t offset = walk.Block;
  uint64_t bits = walk.Bits;
  const Column column(tails);
  ColumnChoice choice;
  // The name lines' ends are gathered a group of blocks at a time and then
  // offered together: the number of them in a block varies from block to
  // block, and a loop over each block's few would be mispredicted at the end
  // of nearly every block.
  uint32_t ends[kGroupNameEnds];
  for (;;) {
    const size_t groupEnd = offset + kGroup < size ? offset + kGroup : size;
    size_t gathered = 0;
    size_t groupEnds = 0;  // the line ends of the group
    bool tested = false;
    if constexpr (Column::kTests) {
      if (choice.Testing()) {
        tested = true;
        // The group's first block, whose line ends may have been taken in
        // part, and then each that holds a line end whose column passes.
        for (;;) {
          const size_t count = Blocks::Count(bits);
          const uint64_t passing = bits & column.Passing(bytes + offset);
          if (passing != 0) {
            const uint64_t odd = 0 - static_cast<uint64_t>((ended + groupEnds) & 1);
            const uint64_t names = passing & ~(Blocks::Parity(bits) ^ odd);
            gathered += GatherBits<Blocks>(names, static_cast<uint32_t>(offset), ends + gathered);
          }
          groupEnds += count;
          offset = column.SkipFailing(bytes, offset + kSearchBlock, groupEnd, groupEnds);
          if (offset >= groupEnd) break;
          bits = Blocks::CarriageReturns(bytes + offset);
        }
        choice.After(groupEnds / 2, gathered);
      }
    }
    if (!tested) {
      uint64_t odd = 0 - static_cast<uint64_t>(ended & 1);
      for (;;) {
        const uint64_t parity = Blocks::Parity(bits);
        // The line ends that end name lines: every second one of the pass.
        const uint64_t names = bits & ~(parity ^ odd);
        odd ^= 0 - (parity >> 63);
        groupEnds += Blocks::Count(bits);
        gathered += GatherBits<Blocks>(names, static_cast<uint32_t>(offset), ends + gathered);
        offset += kSearchBlock;
        if (offset >= groupEnd) break;
        bits = Blocks::CarriageReturns(bytes + offset);
      }
      choice.After(groupEnds / 2, gathered);
    }
    ended += groupEnds;
    if (!OfferTails(
            bytes, ends, gathered, tails, [](uint32_t e) { return e; },
            [&](const char* end, uint32_t, size_t) { return candidates.Offer(end); })) {
      return std::nullopt;
    }
    if (offset >= size) break;
    bits = Blocks::CarriageReturns(bytes + offset);
  }
  walk.Block = offset;
  walk.Bits = 0;
  return ended;
}

// All line ends of a group of blocks, and one left from the group before.
constexpr size_t kGroupLineEnds = kGroup + 1 + 3;

// Gathers the line ends of the group of blocks from `offset` on, whose
// first block's line ends not yet taken are `bits`, into `ends` after the
// `gathered` there already, and returns how many it holds then, with
// `offset` after the group.
template <class Blocks>
inline size_t GatherGroup(const char* bytes, size_t size, size_t& offset, uint64_t bits,
                          uint32_t* ends, size_t gathered) {
  const size_t groupEnd = offset + kGroup < size ? offset + kGroup : size;
  for (;;) {
    gathered += GatherBits<Blocks>(bits, static_cast<uint32_t>(offset), ends + gathered);
    offset += kSearchBlock;
    if (offset >= groupEnd) return gathered;
    bits = Blocks::CarriageReturns(bytes + offset);
  }
}

// Whether the line after the line end at `before` that ends at `end` may
// be a name line: as long as a name given, with (when `testColumn`) a
// name's byte at the filter's column, and with a name's tail. Counts the
// lines of a name's length in `ofNameLength`.
inline bool MayBeNameLine(const char* bytes, size_t before, const char* end,
                          NameTailFilter::TailTest tests, bool testColumn, size_t& ofNameLength) {
  const size_t start = before + 1 + (bytes[before + 1] == '\n');
  if (!tests.IsNameLength(static_cast<size_t>(end - bytes) - start)) return false;
  ++ofNameLength;
  if (testColumn && !tests.MayHaveColumnByte(end)) return false;
  return tests.MayEndAt(end);
}

// The pass over the pairs by the lengths of the name lines, with `Blocks`
// searching each block: the ends of all lines of a group of blocks are
// gathered, and a name line is looked at only when it is as long as a name
// given. Where lines of such a length are common (files of names much like
// the players'), the byte at one column is tested first.
template <class Blocks>
inline std::optional<size_t> PassPairsByLength(CarriageReturnWalk& walk,
                                               NameTailFilter::TailTest tests,
                                               NameLineCandidates& candidates) {
  const char* const bytes = walk.Bytes;
  const size_t size = walk.Size;
  size_t offset = walk.Block;
  uint64_t bits = walk.Bits;
  size_t lines = 0;
  bool testColumn = false;
  uint32_t ends[kGroupLineEnds];
  size_t carried = 0;  // 1 when ends[0] is a number line's end from the group before
  for (;;) {
    size_t gathered = GatherGroup<Blocks>(bytes, size, offset, bits, ends, carried);
    lines += gathered - carried;
    size_t i = 0;
    size_t ofNameLength = 0;
    for (; i + 1 < gathered; i += 2) {
      // A pair: its number line ends at ends[i], its name line at ends[i + 1].
      const char* const nameEnd = bytes + ends[i + 1];
      if (!MayBeNameLine(bytes, ends[i], nameEnd, tests, testColumn, ofNameLength)) continue;
      if (!candidates.Offer(nameEnd)) return std::nullopt;
    }
    // The column pays when more than one name line in eight is of a name's
    // length.
    testColumn = 16 * ofNameLength > gathered;
    carried = gathered - i;
    if (carried != 0) ends[0] = ends[i];
    if (offset >= size) break;
    bits = Blocks::CarriageReturns(bytes + offset);
  }
  walk.Block = offset;
  walk.Bits = 0;
  return lines;
}

// The pass over every line by its length (LineEndSearch::PassLines), with
// `Blocks` searching each block.
template <class Blocks>
inline std::optional<size_t> PassLinesByLength(CarriageReturnWalk& walk, const char* lineEnd,
                                               NameTailFilter::TailTest tests,
                                               LineCandidates& candidates) {
  const char* const bytes = walk.Bytes;
  const size_t size = walk.Size;
  size_t offset = walk.Block;
  uint64_t bits = walk.Bits;
  size_t lines = 0;
  bool testColumn = false;
  uint32_t ends[kGroupLineEnds];
  ends[0] = static_cast<uint32_t>(lineEnd - bytes);  // where the next line starts from
  for (;;) {
    size_t gathered = GatherGroup<Blocks>(bytes, size, offset, bits, ends, 1);
    size_t ofNameLength = 0;
    for (size_t i = 0; i + 1 < gathered; ++i) {
      // Line lines + i: it starts after ends[i] and ends at ends[i + 1].
      const char* const end = bytes + ends[i + 1];
      if (!MayBeNameLine(bytes, ends[i], end, tests, testColumn, ofNameLength)) continue;
      if (!candidates.Offer(end, ((lines + i) & 1) != 0)) return std::nullopt;
    }
    lines += gathered - 1;
    // The column pays when more than one line in eight is of a name's
    // length.
    testColumn = 8 * ofNameLength > gathered;
    ends[0] = ends[gathered - 1];
    if (offset >= size) break;
    bits = Blocks::CarriageReturns(bytes + offset);
  }
  walk.Block = offset;
  walk.Bits = 0;
  return lines;
}

// The pass over every line by its tail alone (LineEndSearch::PassLines),
// with `Blocks` searching each block and `Column` testing the column as in
// the pass over the pairs: as that pass, with every line end offered rather
// than every second one. Where many lines are of a name's length, the tail
// turns them away at less cost than the length does.
template <class Blocks, class Column = NoColumn>
inline std::optional<size_t> PassLinesByTails(CarriageReturnWalk& walk,
                                              NameTailFilter::TailTest tails,
                                              LineCandidates& candidates) {
  const char* const bytes = walk.Bytes;
  const size_t size = walk.Size;
  size_t offset = walk.Block;
  uint64_t bits = walk.Bits;
  const Column column(tails);
  ColumnChoice choice;
  // A gathered line end whose column is tested keeps its parity in the
  // group in its top bit, which its place in a buffer of less than 2 GiB
  // leaves free.
  constexpr uint32_t kOddInGroup = uint32_t{1} << 31;
  const bool columnFits = size < kOddInGroup;
  size_t lines = 0;  // the line ends passed before the group
  uint32_t ends[kGroupLineEnds];
  for (;;) {
    const size_t groupEnd = offset + kGroup < size ? offset + kGroup : size;
    size_t gathered = 0;
    bool tested = false;
    if constexpr (Column::kTests) {
      if (columnFits && choice.Testing()) {
        tested = true;
        size_t ended = 0;  // the line ends of the group
        // As in the pass over the pairs.
        for (;;) {
          const size_t count = Blocks::Count(bits);
          uint64_t passing = bits & column.Passing(bytes + offset);
          if (passing != 0) {
            const uint64_t odd = 0 - static_cast<uint64_t>(ended & 1);
            // The ends of odd place in the group.
            const uint64_t oddPlaces = bits & ~(Blocks::Parity(bits) ^ odd);
            // Few pass where the test pays: they are taken one by one.
            do {
              const auto at = static_cast<uint32_t>(Blocks::Lowest(passing));
              ends[gathered++] = (static_cast<uint32_t>(offset) + at) |
                                 (static_cast<uint32_t>(oddPlaces >> at) & 1) << 31;
              passing &= passing - 1;
            } while (passing != 0);
          }
          ended += count;
          offset = column.SkipFailing(bytes, offset + kSearchBlock, groupEnd, ended);
          if (offset >= groupEnd) break;
          bits = Blocks::CarriageReturns(bytes + offset);
        }
        choice.After(ended, gathered);
        if (!OfferTails(
                bytes, ends, gathered, tails, [](uint32_t e) { return e & ~kOddInGroup; },
                [&](const char* end, uint32_t e, size_t) {
                  return candidates.Offer(end, ((lines + (e >> 31)) & 1) != 0);
                })) {
          return std::nullopt;
        }
        lines += ended;
      }
    }
    if (!tested) {
      gathered = GatherGroup<Blocks>(bytes, size, offset, bits, ends, 0);
      choice.After(gathered, gathered);
      // Line lines + i ends at ends[i].
      if (!OfferTails(
              bytes, ends, gathered, tails, [](uint32_t e) { return e; },
              [&](const char* end, uint32_t, size_t i) {
                return candidates.Offer(end, ((lines + i) & 1) != 0);
              })) {
        return std::nullopt;
      }
      lines += gathered;
    }
    if (offset >= size) break;
    bits = Blocks::CarriageReturns(bytes + offset);
  }
  walk.Block = offset;
  walk.Bits = 0;
  return lines;
}

std::optional<size_t> PlainLinePass(CarriageReturnWalk& walk, const char* lineEnd,
                                    NameTailFilter::TailTest tails, LineCandidates& candidates) {
  return PassLinesByLength<PlainBlocks>(walk, lineEnd, tails, candidates);
}

#if defined(OF_STATS_SSE2)
std::optional<size_t> Sse2TailLinePass(CarriageReturnWalk& walk, const char*,
                                       NameTailFilter::TailTest tails, LineCandidates& candidates) {
  return PassLinesByTails<Sse2Blocks>(walk, tails, candidates);
}
#endif

#if defined(OF_STATS_AVX2)
OF_STATS_AVX2_PASS std::optional<size_t> Avx2TailLinePass(CarriageReturnWalk& walk, const char*,
                                                          NameTailFilter::TailTest tails,
                                                          LineCandidates& candidates) {
  return PassLinesByTails<Avx2Blocks, Avx2Column>(walk, tails, candidates);
}
#endif

std::optional<size_t> PlainLengthPass(CarriageReturnWalk& walk, NameTailFilter::TailTest tails,
                                      NameLineCandidates& candidates) {
  return PassPairsByLength<PlainBlocks>(walk, tails, candidates);
}

std::optional<size_t> PlainPass(CarriageReturnWalk& walk, NameTailFilter::TailTest tails,
                                NameLineCandidates& candidates) {
  return PassPairsWith<PlainBlocks>(walk, tails, candidates);
}

#if defined(OF_STATS_SSE2)
std::optional<size_t> Sse2Pass(CarriageReturnWalk& walk, NameTailFilter::TailTest tails,
                               NameLineCandidates& candidates) {
  return PassPairsWith<Sse2Blocks>(walk, tails, candidates);
}
#endif

#if defined(OF_STATS_AVX2)
OF_STATS_AVX2_CODE uint64_t Avx2CarriageReturns(const char* block) {
  return Avx2Blocks::CarriageReturns(block);
}

OF_STATS_AVX2_PASS std::optional<size_t> Avx2Pass(CarriageReturnWalk& walk,
                                                  NameTailFilter::TailTest tails,
                                                  NameLineCandidates& candidates) {
  return PassPairsWith<Avx2Blocks, Avx2Column>(walk, tails, candidates);
}
#endif

// Fastest first; the plain way last. The pass over the pairs by length
// pays only without SIMD: with it, the pass over the name lines' tails
// alone measured faster, even on files of names of the players' lengths.
// Wherever a part's parity is not known, a pass over every line pays over
// two passes over the pairs; with SIMD the one by the lines' tails alone
// measured faster than the one by their lengths (BM_ScanRate, every line,
// one core: AVX2 7.2 against 6.6 GB/s on names of the players' lengths,
// 5.4 against 3.1 GB/s on names of many lengths, whose lengths follow no
// pattern that a branch can foresee), so no SIMD way passes by length.
constexpr LineEndSearch kSearches[] = {
#if defined(OF_STATS_AVX2)
    {"avx2", CanRunAvx2, Avx2CarriageReturns, Avx2Pass, Avx2TailLinePass},
#endif
#if defined(OF_STATS_SSE2)
    {"sse2", Always, Sse2Blocks::CarriageReturns, Sse2Pass, Sse2TailLinePass},
#endif
    {"plain-lengths", Always, PlainBlocks::CarriageReturns, PlainLengthPass, PlainLinePass},
    {"plain", Always, PlainBlocks::CarriageReturns, PlainPass, nullptr},
};

}  // namespace

std::span<const LineEndSearch> LineEndSearches() { return kSearches; }

std::vector<const LineEndSearch*> SupportedLineEndSearches() {
  std::vector<const LineEndSearch*> supported;
  for (const LineEndSearch& search : kSearches) {
    if (search.Supported()) supported.push_back(&search);
  }
  return supported;
}

const LineEndSearch& PlainLineEndSearch() { return kSearches[std::size(kSearches) - 1]; }

const LineEndSearch& FastestLineEndSearch() {
  static const LineEndSearch& fastest = [&]() -> const LineEndSearch& {
    for (const LineEndSearch& search : kSearches) {
      if (search.Supported()) return search;
    }
    return PlainLineEndSearch();
  }();
  return fastest;
}

const LineEndSearch& LineEndSearchNamed(std::string_view name) {
  for (const LineEndSearch& search : kSearches) {
    if (search.Name == name && search.Supported()) return search;
  }
  return FastestLineEndSearch();
}

}  // namespace ofstats
