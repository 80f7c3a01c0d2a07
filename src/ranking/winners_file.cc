#include "ranking/winners_file.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "common/error_stop.h"
#include "common/text_value.h"

namespace ofstats {

namespace {

constexpr size_t kBufferSize = 256 * 1024;
// The most of a number line's number text kept across a refill of the
// buffer: far more than any number that single precision can tell apart.
constexpr size_t kKeptNumberText = 64 * 1024;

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

// The name lines that a pass over the pairs begun at `start` offers.
struct WinnersFile::Candidates final : NameLineCandidates {
  Candidates(WinnersFile& winners, const char* start) : winners_(winners), start_(start) {}
  bool Offer(const char* cr) override {
    winners_.MatchCandidateNameLine(start_, cr);
    return winners_.left_ != 0;
  }

 private:
  WinnersFile& winners_;
  const char* start_;
};

WinnersFile::WinnersFile(Directory& directory, std::vector<std::string> names,
                         const LineEndSearch& search)
    : directory_(directory), search_(search), names_(std::move(names)), filter_(names_) {
  index_.reserve(names_.size());
  for (const std::string& name : names_) {
    if (!index_.emplace(name, ranks_.size()).second) continue;
    ranks_.push_back(0);
    found_.push_back(false);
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
  directory_.ReadFile(kWinnersFileName, [this](InputFile& file) {
    StartScan();
    try {
      Scan(file);
    } catch (const ErrorStop& failure) {
      throw ErrorStop(file.Name() + ", line " + std::to_string(lines_ + 1) + ": " + failure.what());
    }
  });
  buffer_.reset();
  carried_ = std::string();
  heldNumber_ = std::string();
}

void WinnersFile::StartScan() {
  std::fill(ranks_.begin(), ranks_.end(), 0.0F);
  std::fill(found_.begin(), found_.end(), false);
  left_ = ranks_.size();
  lines_ = 0;
  numberInBuffer_ = false;
  inLine_ = false;
  heldNumber_.clear();
  carried_.clear();
  carriedLength_ = 0;
}

void WinnersFile::MatchNameLine(std::string_view text) {
  auto entry = index_.find(text);
  if (entry == index_.end() || found_[entry->second]) return;
  RecordRank(entry->second, numberInBuffer_ ? number_ : std::string_view(heldNumber_));
}

void WinnersFile::RecordRank(size_t entry, std::string_view numberLine) {
  found_[entry] = true;
  ranks_[entry] = TextValue(numberLine);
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
      if (filter_.MayBe(text)) MatchNameLine(text);
    } else if (carriedLength_ + length <= filter_.Longest()) {
      carried_.append(start, length);
      if (filter_.MayBe(carried_)) MatchNameLine(carried_);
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
    if (carriedLength_ <= filter_.Longest()) carried_.append(start, length);
  }
}

const char* WinnersFile::ScanPairs(CarriageReturnWalk& walk, const char* start) {
  Candidates candidates(*this, start);
  const std::optional<size_t> ended = search_.PassPairs(walk, filter_.Tails(), candidates);
  if (!ended) return nullptr;
  lines_ += *ended;
  if (*ended == 0) return start;
  // The last line end: the unended line after it is short but for files of
  // long lines, whose every line end is then far apart.
  const char* const last = LastCarriageReturn(start, walk.Bytes + walk.Size);
  if (*ended % 2 != 0) {
    // The name line runs past the bytes read: its number line ends at
    // `last`.
    const char* const before = LastCarriageReturn(start, last);
    const char* const number = before ? AfterLineEnd(before) : start;
    number_ = std::string_view(number, static_cast<size_t>(last - number));
    numberInBuffer_ = true;
  }
  return AfterLineEnd(last);
}

void WinnersFile::MatchCandidateNameLine(const char* start, const char* cr) {
  // The name line's start: no further back than the longest name given
  // (and its line end) reaches.
  const size_t reach = filter_.Longest() + 2;
  const char* const from = static_cast<size_t>(cr - start) > reach ? cr - reach : start;
  const char* const numberEnd = LastCarriageReturn(from, cr);
  if (numberEnd == nullptr) return;  // longer than every name given
  const std::string_view name(AfterLineEnd(numberEnd),
                              static_cast<size_t>(cr - AfterLineEnd(numberEnd)));
  auto entry = index_.find(name);
  if (entry == index_.end() || found_[entry->second]) return;
  const char* const before = LastCarriageReturn(start, numberEnd);
  const char* const number = before ? AfterLineEnd(before) : start;
  RecordRank(entry->second, std::string_view(number, static_cast<size_t>(numberEnd - number)));
}

void WinnersFile::Scan(InputFile& file) {
  // kSearchBlock bytes before the bytes read, so that a name's last eight
  // bytes can be loaded at once, and kSearchBlock after them, which end the
  // last block's search.
  buffer_.reset(new char[kSearchBlock + kBufferSize + kSearchBlock]);
  std::memset(buffer_.get(), 0, kSearchBlock);
  char* const buffer = buffer_.get() + kSearchBlock;
  bool skipLineFeed = false;
  for (;;) {
    const size_t size = file.Read(buffer, kBufferSize);
    if (size == 0) break;
    std::memset(buffer + size, 0, kSearchBlock);
    const char* const end = buffer + size;
    const char* start = buffer;
    if (skipLineFeed && *start == '\n') ++start;
    CarriageReturnWalk walk(search_.CarriageReturnsIn, buffer, size);
    for (;;) {
      if (inLine_ || lines_ % 2 != 0) {
        // A line that runs on from the last read, or a pair cut by it.
        const char* const cr = walk.Next();
        if (cr == nullptr) break;
        EndLine(start, cr);
        start = AfterLineEnd(cr);
        if (left_ == 0) return;
        continue;
      }
      start = ScanPairs(walk, start);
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
