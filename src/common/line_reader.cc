#include "common/line_reader.h"

#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ofstats {

namespace {

constexpr size_t kBufferSize = 64 * 1024;
constexpr size_t kBlock = 64;
// After the bytes read: the carriage return that ends every search, and the
// rest of the 64-byte block that holds it.
constexpr size_t kSentinelRoom = kBlock;

// The bytes equal to `c` among the 64 bytes from `p` on, one bit each (bit i
// for byte p[i]).
inline uint64_t BytesEqualTo(const char* p, char c) {
#if defined(__SSE2__)
  const __m128i wanted = _mm_set1_epi8(c);
  auto part = [&](int i) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
    return static_cast<uint64_t>(
               static_cast<uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, wanted))))
           << (16 * i);
  };
  return part(0) | part(1) | part(2) | part(3);
#else
  uint64_t bits = 0;
  for (size_t i = 0; i < kBlock; ++i) bits |= static_cast<uint64_t>(p[i] == c) << i;
  return bits;
#endif
}

inline uint64_t CarriageReturnsIn(const char* p) { return BytesEqualTo(p, '\r'); }

// The number of bits set in `x`: the processor's own instruction where the
// build may use it, else a few shifts and adds (the library's fallback is a
// call).
inline size_t BitCount(uint64_t x) {
#if defined(__POPCNT__)
  return static_cast<size_t>(std::popcount(x));
#else
  x = x - ((x >> 1) & 0x5555555555555555ull);
  x = (x & 0x3333333333333333ull) + ((x >> 2) & 0x3333333333333333ull);
  x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0Full;
  return static_cast<size_t>((x * 0x0101010101010101ull) >> 56);
#endif
}

}  // namespace

LineReader::LineReader(InputFile& file)
    : file_(file), buffer_(new char[kBufferSize + kSentinelRoom]) {
  std::memset(buffer_.get(), 0, kSentinelRoom);
  buffer_[0] = '\r';
  FindCarriageReturnsAgain();
}

bool LineReader::Fill() {
  if (atEnd_) return false;
  begin_ = 0;
  end_ = file_.Read(buffer_.get(), kBufferSize);
  if (end_ == 0) atEnd_ = true;
  // The sentinel, and known bytes in the rest of its block.
  buffer_[end_] = '\r';
  std::memset(buffer_.get() + end_ + 1, 0, kSentinelRoom - 1);
  FindCarriageReturnsAgain();
  return end_ > 0;
}

void LineReader::FindCarriageReturnsAgain() {
  blockStart_ = begin_ - begin_ % kBlock;
  blockReturns_ =
      CarriageReturnsIn(buffer_.get() + blockStart_) & (~uint64_t{0} << (begin_ - blockStart_));
}

inline void LineReader::FindNextBlockWithReturns() {
  // The sentinel stops this in the block that holds it at the latest.
  while (blockReturns_ == 0) {
    blockStart_ += kBlock;
    blockReturns_ = CarriageReturnsIn(buffer_.get() + blockStart_);
  }
}

inline const char* LineReader::NextCarriageReturn() {
  if (blockReturns_ == 0) FindNextBlockWithReturns();
  return buffer_.get() + blockStart_ + static_cast<size_t>(std::countr_zero(blockReturns_));
}

inline void LineReader::EndLineAt(const char* cr) {
  begin_ = static_cast<size_t>(cr - buffer_.get()) + 1;
  sawCarriageReturn_ = true;
  ++linesRead_;
  if (begin_ < end_) {
    if (buffer_[begin_] == '\n') ++begin_;
  } else {
    skipLineFeed_ = true;  // the line feed, if any, comes with the next read
  }
}

inline bool LineReader::TakeLineInBuffer(std::string_view& line) {
  // Once a carriage return has been seen, line feeds no longer need looking
  // for, and a line that ends within the buffer ends at the next carriage
  // return of the blocks.
  if (!sawCarriageReturn_) return false;
  const char* start = buffer_.get() + begin_;
  const char* cr = NextCarriageReturn();
  if (cr == buffer_.get() + end_) return false;
  blockReturns_ &= blockReturns_ - 1;  // this one is taken
  EndLineAt(cr);
  line = std::string_view(start, static_cast<size_t>(cr - start));
  return true;
}

bool LineReader::NextView(std::string_view& line) {
  return TakeLineInBuffer(line) || NextViewAcrossReads(line);
}

bool LineReader::NextViewAcrossReads(std::string_view& line) {
  bool any = false;      // whether the file had anything left for this line
  bool carried = false;  // whether the line's start is in carried_
  for (;;) {
    if (begin_ == end_ && !Fill()) break;
    if (skipLineFeed_) {
      skipLineFeed_ = false;
      if (buffer_[begin_] == '\n') {
        ++begin_;
        continue;
      }
    }
    any = true;
    const char* start = buffer_.get() + begin_;
    const size_t available = end_ - begin_;
    const char* cr = static_cast<const char*>(std::memchr(start, '\r', available));
    const size_t length = cr ? static_cast<size_t>(cr - start) : available;
    // Line feeds matter only as long as no carriage return has come: once
    // one has, the file does not end its lines with line feeds alone.
    if (!sawCarriageReturn_ && !sawLineFeed_ && std::memchr(start, '\n', length) != nullptr) {
      sawLineFeed_ = true;
    }
    if (cr) {
      EndLineAt(cr);
      FindCarriageReturnsAgain();
      if (carried) {
        carried_.append(start, length);
        line = carried_;
      } else {
        line = std::string_view(start, length);
      }
      return true;
    }
    // The line goes on past the buffer: keep its piece before refilling.
    begin_ = end_;
    if (!carried) carried_.clear();
    carried_.append(start, length);
    carried = true;
  }
  if (!any) {
    line = {};
    return false;
  }
  ++linesRead_;
  line = carried_;
  return true;
}

bool LineReader::Next(std::string& line) {
  std::string_view text;
  const bool read = NextView(text);
  line.assign(text);
  return read;
}

namespace {

// Whether a line is the text looked for. The last characters are compared
// first: texts of one length, such as numbered names, most often differ
// there, and the call that compares the rest is then saved.
bool SameText(std::string_view line, std::string_view text) {
  return line.size() == text.size() &&
         (line.empty() ||
          (line.back() == text.back() && std::memcmp(line.data(), text.data(), line.size()) == 0));
}

}  // namespace

bool LineReader::FindPairInBuffer(std::string_view second, std::string_view& first) {
  // The lines from begin_ on are numbered 0, 1, 2, ... and paired (0, 1),
  // (2, 3), ...; line k ends at the (k + 1)-th carriage return. A second
  // line equal to `second` ends at a carriage return that follows the last
  // character of `second` (any carriage return, for an empty `second`), so
  // only those carriage returns are looked at closely: the blocks are
  // searched for them 64 bytes at a time, and their line numbers counted
  // from the carriage returns before them. `second` holds no carriage return.
  const char* const buffer = buffer_.get();
  const size_t regionStart = begin_;
  const size_t end = end_;
  const size_t length = second.size();
  // Whether a line starts at `start` (after regionStart): right after a
  // carriage return, or after the line feed that follows one.
  auto startsLine = [&](size_t start) {
    if (buffer[start - 1] == '\r') return buffer[start] != '\n';
    return buffer[start - 1] == '\n' && start - 1 > regionStart && buffer[start - 2] == '\r';
  };
  size_t returnsBefore = 0;  // carriage returns from regionStart to the block
  uint64_t lastBefore = 0;   // whether the byte before the block is second's last
  for (size_t block = regionStart - regionStart % kBlock; block < end; block += kBlock) {
    // Only the bytes from regionStart on and before end count.
    uint64_t inRegion = ~uint64_t{0};
    if (block < regionStart) inRegion <<= regionStart - block;
    if (end - block < kBlock) inRegion &= (uint64_t{1} << (end - block)) - 1;
    const uint64_t returns = CarriageReturnsIn(buffer + block) & inRegion;
    uint64_t candidates = returns;
    if (length > 0) {
      const uint64_t lasts = BytesEqualTo(buffer + block, second.back()) & inRegion;
      candidates &= (lasts << 1) | lastBefore;
      lastBefore = lasts >> (kBlock - 1);
    }
    while (candidates != 0) {
      const int bit = std::countr_zero(candidates);
      candidates &= candidates - 1;
      const size_t lineEnd = block + static_cast<size_t>(bit);
      const size_t line = returnsBefore + BitCount(returns & ((uint64_t{1} << bit) - 1));
      if (line % 2 == 0 || lineEnd - regionStart <= length) continue;  // not a second line
      const size_t start = lineEnd - length;
      if (!startsLine(start) || std::memcmp(buffer + start, second.data(), length) != 0) continue;
      // Found: the first line of the pair ends right before this one.
      const size_t firstEnd = buffer[start - 1] == '\r' ? start - 1 : start - 2;
      size_t firstStart = regionStart;
      if (line > 1) {
        firstStart = regionStart +
                     std::string_view(buffer + regionStart, firstEnd - regionStart).rfind('\r') + 1;
        if (buffer[firstStart] == '\n') ++firstStart;
      }
      first = std::string_view(buffer + firstStart, firstEnd - firstStart);
      linesRead_ += line;  // and the pair's second line:
      EndLineAt(buffer + lineEnd);
      FindCarriageReturnsAgain();
      return true;
    }
    returnsBefore += BitCount(returns);
  }
  // Not in the buffer: take the whole pairs, leave the rest.
  const size_t wholeLines = returnsBefore - returnsBefore % 2;
  if (wholeLines == 0) return false;
  const std::string_view region(buffer + regionStart, end - regionStart);
  size_t lastEnd = region.rfind('\r');
  if (returnsBefore % 2 != 0) lastEnd = region.rfind('\r', lastEnd - 1);
  linesRead_ += wholeLines - 1;  // and the last whole line:
  EndLineAt(buffer + regionStart + lastEnd);
  FindCarriageReturnsAgain();
  return false;
}

bool LineReader::FindPair(std::string_view second, std::string_view& first) {
  std::string_view line;
  if (second.find('\r') != std::string_view::npos) {
    // No line holds a carriage return: the file is read to its end in vain.
    while (NextView(line)) {
    }
    return false;
  }
  for (;;) {
    if (sawCarriageReturn_ && FindPairInBuffer(second, first)) return true;
    // One pair that runs past the end of the buffer; reading its second
    // line refills the buffer over the first, so the first is kept apart.
    if (!NextView(line)) return false;
    pairFirst_.assign(line);
    if (!NextView(line)) return false;
    if (SameText(line, second)) {
      first = pairFirst_;
      return true;
    }
  }
}

}  // namespace ofstats
