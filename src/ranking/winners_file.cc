#include "ranking/winners_file.h"

#include <bit>
#include <cstring>

#include "common/error_stop.h"
#include "common/text_value.h"

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define OF_STATS_SSE2 1
#endif

namespace ofstats {

namespace {

constexpr size_t kBufferSize = 64 * 1024;
constexpr size_t kBlock = 64;
// The most of a number line's number text kept across a refill of the
// buffer: far more than any number that single precision can tell apart.
constexpr size_t kKeptNumberText = kBufferSize;
constexpr size_t kFilterBits = size_t{1} << 16;

// The carriage returns among the 64 bytes from `p` on, one bit each (bit i
// for byte p[i]).
inline uint64_t CarriageReturnsIn(const char* p) {
#if defined(OF_STATS_SSE2)
  const __m128i wanted = _mm_set1_epi8('\r');
  uint64_t bits = 0;
  for (int i = 0; i < 4; ++i) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
    bits |= static_cast<uint64_t>(
                static_cast<uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, wanted))))
            << (16 * i);
  }
  return bits;
#else
  uint64_t bits = 0;
  for (size_t i = 0; i < kBlock; ++i) bits |= static_cast<uint64_t>(p[i] == '\r') << i;
  return bits;
#endif
}

// A hash of a name for the filter: its length and its last eight bytes
// (names that share a long beginning, such as numbered ones, differ there).
inline size_t FilterHash(std::string_view text) {
  uint64_t tail = 0;
  if (text.size() >= 8) {
    // One load of a fixed size: the processor does it at once.
    std::memcpy(&tail, text.data() + text.size() - 8, 8);
  } else {
    for (char c : text) tail = (tail << 8) | static_cast<unsigned char>(c);
  }
  const uint64_t h = (tail ^ (static_cast<uint64_t>(text.size()) << 56)) * 0x9E3779B97F4A7C15ull;
  return static_cast<size_t>(h >> 48);
}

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

WinnersFile::WinnersFile(Directory& directory, std::vector<std::string> names)
    : directory_(directory), names_(std::move(names)), filter_(kFilterBits / 64) {
  for (const std::string& name : names_) {
    if (!index_.emplace(name, ranks_.size()).second) continue;
    ranks_.push_back(0);
    found_.push_back(false);
    if (name.size() > longestName_) longestName_ = name.size();
    const size_t h = FilterHash(name);
    filter_[h / 64] |= uint64_t{1} << (h % 64);
  }
  left_ = ranks_.size();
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
  if (text.size() > longestName_) return false;
  const size_t h = FilterHash(text);
  return (filter_[h / 64] >> (h % 64)) & 1;
}

void WinnersFile::TakeName(std::string_view text) {
  auto entry = index_.find(text);
  if (entry == index_.end() || found_[entry->second]) return;
  found_[entry->second] = true;
  ranks_[entry->second] = TextValue(numberInBuffer_ ? number_ : std::string_view(heldNumber_));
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

void WinnersFile::Scan(InputFile& file) {
  buffer_.reset(new char[kBufferSize + kBlock]);
  char* const buffer = buffer_.get();
  bool skipLineFeed = false;
  for (;;) {
    const size_t size = file.Read(buffer, kBufferSize);
    if (size == 0) break;
    // Bytes that are no carriage return after the ones read, so that the
    // last block's search ends there.
    std::memset(buffer + size, 0, kBlock);
    const char* const end = buffer + size;
    const char* start = buffer;
    if (skipLineFeed && *start == '\n') ++start;
    skipLineFeed = false;
    size_t block = 0;
    uint64_t returns = CarriageReturnsIn(buffer);
    for (;;) {
      while (returns == 0) {
        block += kBlock;
        if (block >= size) break;
        returns = CarriageReturnsIn(buffer + block);
      }
      if (returns == 0) break;
      const char* const cr = buffer + block + static_cast<size_t>(std::countr_zero(returns));
      returns &= returns - 1;
      EndLine(start, cr);
      start = cr + 1;
      if (start == end) {
        skipLineFeed = true;  // a line feed after it comes with the next read
      } else if (*start == '\n') {
        ++start;
        // The line feed may be the block's last byte: its bit is clear, so
        // nothing is skipped in the next block.
      }
      if (left_ == 0) return;
    }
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
