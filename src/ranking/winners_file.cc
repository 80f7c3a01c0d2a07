#include "ranking/winners_file.h"

#include <bit>
#include <cstring>

#include "common/error_stop.h"
#include "common/text_value.h"

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define OF_STATS_SSE2 1
#endif

// On x86-64 a second search of the blocks, for processors with AVX2 and
// carry-less multiplication, chosen when the run starts.
#if defined(__x86_64__) || defined(_M_X64)
#include <immintrin.h>
#define OF_STATS_WIDE 1
#if defined(_MSC_VER) && !defined(__clang__)
#include <intrin.h>
#define OF_STATS_WIDE_CODE
#define OF_STATS_WIDE_LOOP
#else
// The wide search's code is built for those instructions, and the pass that
// uses it has everything it calls built into it, so that the search itself
// is too.
#define OF_STATS_WIDE_CODE __attribute__((target("avx2,pclmul,popcnt,bmi")))
#define OF_STATS_WIDE_LOOP __attribute__((target("avx2,pclmul,popcnt,bmi"), flatten))
#endif
#endif

#if defined(_MSC_VER) && !defined(__clang__)
#define OF_STATS_NOINLINE __declspec(noinline)
#else
#define OF_STATS_NOINLINE __attribute__((noinline))
#endif

namespace ofstats {

namespace {

constexpr size_t kBufferSize = 256 * 1024;
constexpr size_t kBlock = 64;
// The most of a number line's number text kept across a refill of the
// buffer: far more than any number that single precision can tell apart.
constexpr size_t kKeptNumberText = 64 * 1024;
constexpr size_t kFilterBits = size_t{1} << 16;
// The bytes whose name lines' ends are gathered before they are looked up.
constexpr size_t kGroup = 64 * kBlock;
// At most one name line ends in every second byte, and the gathering writes
// up to three past the last.
constexpr size_t kGroupNameEnds = kGroup / 2 + 3;

// The carriage returns among the 64 bytes from `p` on, one bit each (bit i
// for byte p[i]).
#if !defined(OF_STATS_SSE2)
inline uint64_t ByteSwap(uint64_t x) {
  uint64_t y = 0;
  for (int i = 0; i < 8; ++i) y = (y << 8) | ((x >> (8 * i)) & 0xFF);
  return y;
}
#endif

inline uint64_t CarriageReturnsIn(const char* p) {
#if defined(OF_STATS_SSE2)
  const __m128i wanted = _mm_set1_epi8('\r');
  const auto quarter = [&](int i) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
    return static_cast<uint64_t>(
        static_cast<uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, wanted))));
  };
  return quarter(0) | quarter(1) << 16 | quarter(2) << 32 | quarter(3) << 48;
#else
  // Eight bytes at a time: a byte's high bit is set where it is a carriage
  // return, then the eight high bits are gathered by a multiplication.
  uint64_t bits = 0;
  for (size_t i = 0; i < kBlock; i += 8) {
    uint64_t word;
    std::memcpy(&word, p + i, 8);
    if constexpr (std::endian::native == std::endian::big) word = ByteSwap(word);
    const uint64_t x = word ^ 0x0D0D0D0D0D0D0D0Dull;  // zero bytes where '\r' stood
    // Exact zero-byte test: no false hits from borrows.
    const uint64_t low7 = 0x7F7F7F7F7F7F7F7Full;
    const uint64_t zero = ~(((x & low7) + low7) | x | low7);
    bits |= ((zero >> 7) * 0x0102040810204080ull >> 56) << i;
  }
  return bits;
#endif
}

// A hash of a name's tail for the filter: the name's last bytes as one load
// of eight gives them, `mask` keeping only the last few (as many as the
// shortest name given holds, at most eight). Names that share a long
// beginning, such as numbered ones, differ there.
inline size_t FilterHash(uint64_t tail, uint64_t mask) {
  return static_cast<size_t>(((tail & mask) * 0x9E3779B97F4A7C15ull) >> 48);
}

// The eight bytes that end at `last`, as one load gives them.
inline uint64_t TailAt(const char* last) {
  uint64_t tail;
  std::memcpy(&tail, last - 8, 8);
  return tail;
}

// The same for a text anywhere in memory; bytes before its start read as 0.
uint64_t TailOf(std::string_view text) {
  char bytes[8] = {};
  const size_t kept = text.size() < 8 ? text.size() : 8;
  std::memcpy(bytes + 8 - kept, text.data() + text.size() - kept, kept);
  return TailAt(bytes + 8);
}

// The mask of a tail's last `width` bytes (0 to 8).
uint64_t TailMask(size_t width) {
  if (width == 0) return 0;
  const size_t dropped = 8 * (8 - width);
  return std::endian::native == std::endian::little ? ~uint64_t{0} << dropped
                                                    : ~uint64_t{0} >> dropped;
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

// The search of a block that every processor has.
struct PortableBlocks {
  static uint64_t CarriageReturns(const char* p) { return CarriageReturnsIn(p); }
  static uint64_t Parity(uint64_t bits) { return PrefixParity(bits); }
  static size_t Count(uint64_t bits) { return static_cast<size_t>(std::popcount(bits)); }
  static size_t Lowest(uint64_t bits) { return static_cast<size_t>(std::countr_zero(bits)); }
};

#if defined(OF_STATS_WIDE)
// The same with AVX2: a block in two loads, and the running parity as one
// carry-less multiplication by all ones.
struct WideBlocks {
  OF_STATS_WIDE_CODE static uint64_t CarriageReturns(const char* p) {
    const __m256i wanted = _mm256_set1_epi8('\r');
    const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32));
    const auto lowBits =
        static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(low, wanted)));
    const auto highBits =
        static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(high, wanted)));
    return uint64_t{lowBits} | uint64_t{highBits} << 32;
  }
  OF_STATS_WIDE_CODE static uint64_t Parity(uint64_t bits) {
    const __m128i product =
        _mm_clmulepi64_si128(_mm_set_epi64x(0, static_cast<long long>(bits)), _mm_set1_epi8(-1), 0);
    return static_cast<uint64_t>(_mm_cvtsi128_si64(product));
  }
  OF_STATS_WIDE_CODE static size_t Count(uint64_t bits) {
    return static_cast<size_t>(_mm_popcnt_u64(bits));
  }
  // TZCNT gives 64 for no bits by itself.
  OF_STATS_WIDE_CODE static size_t Lowest(uint64_t bits) {
    return static_cast<size_t>(_tzcnt_u64(bits));
  }
};

// Whether this processor (and its system) runs the wide search.
bool CanSearchWide() {
#if defined(_MSC_VER) && !defined(__clang__)
  int info[4];
  __cpuid(info, 0);
  if (info[0] < 7) return false;
  __cpuid(info, 1);
  const bool pclmul = (info[2] & (1 << 1)) != 0;
  const bool popcnt = (info[2] & (1 << 23)) != 0;
  const bool osSaves = (info[2] & (1 << 27)) != 0;
  if (!pclmul || !popcnt || !osSaves || (_xgetbv(0) & 6) != 6) return false;
  __cpuidex(info, 7, 0);
  return (info[1] & (1 << 5)) != 0 && (info[1] & (1 << 3)) != 0;  // AVX2, BMI1
#else
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("pclmul") &&
         __builtin_cpu_supports("popcnt") && __builtin_cpu_supports("bmi");
#endif
}
#endif

// Writes `base` plus the place of each bit set in `bits`, lowest first, to
// `out` and returns how many there are. Up to three more places after them
// are written too, to be written over. `Bits` counts the bits and finds the
// lowest, giving 64 for no bits at all; where it does so without a test of
// its own (TZCNT), the four writes below stay free of branches.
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

// The last carriage return in [from, end), or null.
const char* LastCarriageReturn(const char* from, const char* end) {
  while (end > from) {
    if (*--end == '\r') return end;
  }
  return nullptr;
}

// The start of the line after the line end at `cr`: a line feed right after
// the carriage return belongs to the line end. The byte after `cr` must be
// readable.
inline const char* AfterLineEnd(const char* cr) { return cr + 1 + (cr[1] == '\n'); }

bool IsSkipped(char c) { return c == ' ' || c == '\t' || c == '\n'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Appends the characters of `piece` that matter to the number a line
// begins with: blanks, tabs and line feeds are left out (the number is read
// as if they were not there) and a leading zero of the number gives way to
// the digit after it. Stops at kKeptNumberText characters.
void KeepNumberText(std::string& kept, const char* piece, size_t length) {
  for (size_t i = 0; i < length && kept.size() < kKeptNumberText; ++i) {
    const char c = piece[i];
    if (IsSkipped(c)) continue;
    const bool leadingZero = (kept == "0" || kept == "+0" || kept == "-0") && IsDigit(c);
    if (leadingZero) {
      kept.back() = c;
    } else {
      kept.push_back(c);
    }
  }
}

}  // namespace

// The carriage returns of a buffer, block by block. The buffer must be
// followed by kBlock bytes that hold none.
struct WinnersFile::CarriageReturns {
  CarriageReturns(const char* buffer, size_t bufferSize)
      : bytes(buffer), size(bufferSize), bits(CarriageReturnsIn(buffer)) {}
  // The next one, or null when there is none left.
  const char* Next() {
    while (bits == 0) {
      if (!NextBlock()) return nullptr;
    }
    const char* cr = bytes + block + static_cast<size_t>(std::countr_zero(bits));
    bits &= bits - 1;
    return cr;
  }
  // Moves on to the next block; false when there is none.
  bool NextBlock() {
    block += kBlock;
    if (block >= size) return false;
    bits = CarriageReturnsIn(bytes + block);
    return true;
  }

  const char* bytes;
  size_t size;
  size_t block = 0;
  uint64_t bits;  // those of the block not yet taken
};

WinnersFile::WinnersFile(Directory& directory, std::vector<std::string> names, LineEndSearch search)
    : directory_(directory),
      names_(std::move(names)),
      filter_(kFilterBits / 64),
      nameEnds_(kGroupNameEnds) {
  size_t shortest = 8;
  index_.reserve(names_.size());
  for (const std::string& name : names_) {
    if (!index_.emplace(name, ranks_.size()).second) continue;
    ranks_.push_back(0);
    found_.push_back(false);
    if (name.size() > longestName_) longestName_ = name.size();
    if (name.size() < shortest) shortest = name.size();
  }
  tailWidth_ = shortest;
  tailMask_ = TailMask(shortest);
  for (const auto& [name, entry] : index_) {
    const size_t h = FilterHash(TailOf(name), tailMask_);
    filter_[h / 64] |= uint64_t{1} << (h % 64);
  }
  left_ = ranks_.size();
#if defined(OF_STATS_WIDE)
  wide_ = search == LineEndSearch::Fastest && CanSearchWide();
#else
  (void)search;
#endif
}

float WinnersFile::LookUpRank(const std::string& name) {
  if (!read_) ReadFile();
  auto entry = index_.find(name);
  return entry == index_.end() ? 0 : ranks_[entry->second];
}

void WinnersFile::ReadFile() {
  read_ = true;
  if (left_ == 0) return;
  std::unique_ptr<InputFile> file = directory_.OpenForReading(kWinnersFileName);
  if (!file) return;
  try {
    Scan(*file);
  } catch (const ErrorStop& failure) {
    throw ErrorStop(file->Name() + ", line " + std::to_string(lines_ + 1) + ": " + failure.what());
  }
  buffer_.reset();
  carried_ = std::string();
  heldNumber_ = std::string();
}

inline bool WinnersFile::MayBeGiven(std::string_view text) const {
  if (text.size() > longestName_ || text.size() < tailWidth_) return false;
  const size_t h = FilterHash(TailOf(text), tailMask_);
  return (filter_[h / 64] >> (h % 64)) & 1;
}

void WinnersFile::TakeName(std::string_view text) {
  auto entry = index_.find(text);
  if (entry == index_.end() || found_[entry->second]) return;
  Take(entry->second, numberInBuffer_ ? number_ : std::string_view(heldNumber_));
}

void WinnersFile::Take(size_t entry, std::string_view number) {
  found_[entry] = true;
  ranks_[entry] = TextValue(number);
  --left_;
}

void WinnersFile::EndLine(const char* start, const char* end) {
  const size_t length = static_cast<size_t>(end - start);
  if (lines_ % 2 == 0) {
    if (inLine_) {
      KeepNumberText(heldNumber_, start, length);
      numberInBuffer_ = false;
    } else {
      number_ = std::string_view(start, length);
      numberInBuffer_ = true;
    }
  } else {
    if (!inLine_) {
      const std::string_view text(start, length);
      if (MayBeGiven(text)) TakeName(text);
    } else if (carriedLength_ + length <= longestName_) {
      carried_.append(start, length);
      if (MayBeGiven(carried_)) TakeName(carried_);
    }
    numberInBuffer_ = false;  // the pair is done with
  }
  inLine_ = false;
  ++lines_;
}

void WinnersFile::KeepPiece(const char* start, const char* end) {
  const size_t length = static_cast<size_t>(end - start);
  if (!inLine_) {
    inLine_ = true;
    carried_.clear();
    carriedLength_ = 0;
    if (lines_ % 2 == 0) heldNumber_.clear();
  }
  if (lines_ % 2 == 0) {
    KeepNumberText(heldNumber_, start, length);
  } else {
    // A name line longer than every name given cannot match: it is not kept.
    carriedLength_ += length;
    if (carriedLength_ <= longestName_) carried_.append(start, length);
  }
}

#if defined(OF_STATS_WIDE)
struct WinnersFile::WideScan {
  OF_STATS_WIDE_LOOP static const char* ScanPairs(WinnersFile& winners, CarriageReturns& returns,
                                                  const char* start) {
    return winners.ScanPairsWith<WideBlocks>(returns, start);
  }
};
#endif

const char* WinnersFile::ScanPairs(CarriageReturns& returns, const char* start) {
#if defined(OF_STATS_WIDE)
  if (wide_) return WideScan::ScanPairs(*this, returns, start);
#endif
  return ScanPairsWith<PortableBlocks>(returns, start);
}

template <class Blocks>
const char* WinnersFile::ScanPairsWith(CarriageReturns& returns, const char* start) {
  const uint64_t* const filter = filter_.data();
  const uint64_t mask = tailMask_;
  uint64_t odd = 0;  // all ones while the line ends taken so far are odd in number
  size_t pairs = 0;  // name lines ended
  // The blocks are walked here rather than through `returns`, so that their
  // position and line ends stay out of memory until the pass ends.
  const char* const bytes = returns.bytes;
  const size_t size = returns.size;
  size_t offset = returns.block;
  uint64_t bits = returns.bits;
  // The name lines' ends are gathered a group of blocks at a time and then
  // looked up together: the number of them in a block varies from block to
  // block, and a loop over each block's few would be mispredicted at the end
  // of nearly every block.
  uint32_t* const ends = nameEnds_.data();
  for (;;) {
    const size_t groupEnd = offset + kGroup < size ? offset + kGroup : size;
    size_t gathered = 0;
    for (;;) {
      const uint64_t parity = Blocks::Parity(bits);
      // The line ends that end name lines: every second one of the pass.
      uint64_t names = bits & ~(parity ^ odd);
      odd ^= 0 - (parity >> 63);
      gathered += GatherBits<Blocks>(names, static_cast<uint32_t>(offset), ends + gathered);
      offset += kBlock;
      if (offset >= groupEnd) break;
      bits = Blocks::CarriageReturns(bytes + offset);
    }
    pairs += gathered;
    // Whether the name line that ends at `cr` is one that may be given.
    const auto mayBeGiven = [&](const char* cr) {
      const size_t h = FilterHash(TailAt(cr), mask);
      return ((filter[h / 64] >> (h % 64)) & 1) != 0;
    };
    // Two at a time, most of which the filter turns away.
    for (size_t i = 0; i < gathered; i += 2) {
      const char* const first = bytes + ends[i];
      const bool firstMay = mayBeGiven(first);
      const char* const second = i + 1 < gathered ? bytes + ends[i + 1] : first;
      const bool secondMay = i + 1 < gathered && mayBeGiven(second);
      if (firstMay || secondMay) {
        if (firstMay) TakeCandidate(start, first);
        if (secondMay && left_ != 0) TakeCandidate(start, second);
        if (left_ == 0) return nullptr;
      }
    }
    if (offset >= size) break;
    bits = Blocks::CarriageReturns(bytes + offset);
  }
  returns.block = offset;
  returns.bits = 0;
  const size_t ended = 2 * pairs + (odd & 1);
  lines_ += ended;
  if (ended == 0) return start;
  // The last line end: the unended line after it is short but for files of
  // long lines, whose every line end is then far apart.
  const char* const last = LastCarriageReturn(start, bytes + size);
  if (ended % 2 != 0) {
    // The name line runs past the bytes read: its number line ends at
    // `last`.
    const char* const before = LastCarriageReturn(start, last);
    const char* const number = before ? AfterLineEnd(before) : start;
    number_ = std::string_view(number, static_cast<size_t>(last - number));
    numberInBuffer_ = true;
  }
  return AfterLineEnd(last);
}

OF_STATS_NOINLINE void WinnersFile::TakeCandidate(const char* start, const char* cr) {
  // The name line's start: no further back than the longest name given
  // (and its line end) reaches.
  const size_t reach = longestName_ + 2;
  const char* const from = static_cast<size_t>(cr - start) > reach ? cr - reach : start;
  const char* const numberEnd = LastCarriageReturn(from, cr);
  if (numberEnd == nullptr) return;  // longer than every name given
  const std::string_view name(AfterLineEnd(numberEnd),
                              static_cast<size_t>(cr - AfterLineEnd(numberEnd)));
  auto entry = index_.find(name);
  if (entry == index_.end() || found_[entry->second]) return;
  const char* const before = LastCarriageReturn(start, numberEnd);
  const char* const number = before ? AfterLineEnd(before) : start;
  Take(entry->second, std::string_view(number, static_cast<size_t>(numberEnd - number)));
}

void WinnersFile::Scan(InputFile& file) {
  // kBlock bytes before the bytes read, so that a name's last eight bytes
  // can be loaded at once, and kBlock after them, which end the last
  // block's search.
  buffer_.reset(new char[kBlock + kBufferSize + kBlock]);
  std::memset(buffer_.get(), 0, kBlock);
  char* const buffer = buffer_.get() + kBlock;
  bool skipLineFeed = false;
  for (;;) {
    const size_t size = file.Read(buffer, kBufferSize);
    if (size == 0) break;
    std::memset(buffer + size, 0, kBlock);
    const char* const end = buffer + size;
    const char* start = buffer;
    if (skipLineFeed && *start == '\n') ++start;
    CarriageReturns returns(buffer, size);
    for (;;) {
      if (inLine_ || lines_ % 2 != 0) {
        // A line that runs on from the last read, or a pair cut by it.
        const char* const cr = returns.Next();
        if (cr == nullptr) break;
        EndLine(start, cr);
        start = AfterLineEnd(cr);
        if (left_ == 0) return;
        continue;
      }
      start = ScanPairs(returns, start);
      if (start == nullptr) return;
      break;
    }
    // A carriage return as the last byte read: a line feed after it comes
    // with the next read.
    skipLineFeed = start == end && end[-1] == '\r';
    if (start < end) KeepPiece(start, end);
    // The number line's text must outlive the buffer it stands in.
    if (numberInBuffer_) {
      heldNumber_.clear();
      KeepNumberText(heldNumber_, number_.data(), number_.size());
      numberInBuffer_ = false;
    }
  }
  // A last line without a line end.
  if (inLine_) EndLine(buffer, buffer);
}

}  // namespace ofstats
