#include "ranking/winners_scan.h"

#include <optional>

#include "common/text_value.h"

namespace ofstats {

namespace {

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

// Whether the number text kept of a line (KeepNumberText) has a number
// that no more of the line can change: a character that cannot continue a
// number stands in it, or it is as long as is kept.
bool NumberTextEnded(const std::string& kept) {
  return kept.size() >= kKeptNumberText ||
         kept.find_first_not_of("0123456789+-.eEdD") != std::string::npos;
}

std::string_view TextOf(const char* start, const char* end) {
  return {start, static_cast<size_t>(end - start)};
}

}  // namespace

void NumberLine::Keep() {
  if (!inBytes_) return;
  kept_.clear();
  KeepNumberText(kept_, text_.data(), text_.size());
  inBytes_ = false;
}

bool StretchScan::Take(const char* bytes, size_t size) {
  if (Done()) return false;
  if (size == 0) return true;
  const char* const end = bytes + size;
  const char* start = bytes;
  if (skipLineFeed_ && *start == '\n') ++start;
  CarriageReturnWalk walk(search_.CarriageReturnsIn, bytes, size);
  start = TakeLines(walk, start);
  if (start == nullptr) return false;
  // A carriage return as the last byte taken: a line feed after it comes
  // with the next bytes.
  skipLineFeed_ = start == end && end[-1] == '\r';
  if (start < end) KeepPiece(start, end);
  // The number line's text must outlive the bytes it stands in.
  number_.Keep();
  return true;
}

void StretchScan::End() {
  static constexpr char kNothing[1] = {};
  if (inLine_) EndLine(kNothing, kNothing);
}

std::optional<std::string_view> StretchScan::MayBeNameText(const char* start, const char* end) {
  const NameTailFilter& filter = names_.Filter;
  if (!inLine_) {
    const std::string_view text = TextOf(start, end);
    if (filter.MayBe(text)) return text;
    return std::nullopt;
  }
  const auto length = static_cast<size_t>(end - start);
  if (carriedLength_ + length > filter.Longest()) return std::nullopt;
  carried_.append(start, length);
  if (filter.MayBe(carried_)) return carried_;
  return std::nullopt;
}

void StretchScan::BeginCarried() {
  inLine_ = true;
  carried_.clear();
  carriedLength_ = 0;
}

void StretchScan::CarryNamePiece(const char* start, const char* end) {
  const auto length = static_cast<size_t>(end - start);
  carriedLength_ += length;
  if (carriedLength_ <= names_.Filter.Longest()) carried_.append(start, length);
}

// The name lines that a pass over the pairs begun at `start` offers.
struct PairScan::Candidates final : NameLineCandidates {
  Candidates(PairScan& scan, const char* start) : scan_(scan), start_(start) {}
  bool Offer(const char* cr) override {
    scan_.MatchCandidateNameLine(start_, cr);
    return scan_.left_ != 0;
  }

 private:
  PairScan& scan_;
  const char* start_;
};

PairScan::PairScan(const WinnersNames& names, const LineEndSearch& search, bool firstIsName)
    : StretchScan(names, search),
      firstIsName_(firstIsName),
      matches_(names.Entries, Match::None),
      ranks_(names.Entries, 0.0F),
      left_(names.Entries) {}

bool PairScan::LineMatters() const {
  if (Done()) return false;
  if (!inLine_) return true;
  if (IsNumberLine()) return !NumberTextEnded(number_.Held());
  return carriedLength_ <= names_.Filter.Longest();
}

void PairScan::MatchNameLine(std::string_view text) {
  auto entry = names_.Index.find(text);
  if (entry == names_.Index.end() || matches_[entry->second] != Match::None) return;
  if (lines_ == 0) {
    // The stretch's first line: its number line stands before the stretch.
    matches_[entry->second] = Match::FoundAfterTheLineBefore;
    --left_;
    return;
  }
  RecordRank(entry->second, number_.Text());
}

void PairScan::RecordRank(size_t entry, std::string_view numberLine) {
  matches_[entry] = Match::Found;
  ranks_[entry] = TextValue(numberLine);
  --left_;
}

void PairScan::EndLine(const char* start, const char* end) {
  const size_t length = static_cast<size_t>(end - start);
  if (IsNumberLine()) {
    if (inLine_) {
      KeepNumberText(number_.HoldText(), start, length);
    } else {
      number_.Set(TextOf(start, end));
    }
  } else {
    if (const std::optional<std::string_view> text = MayBeNameText(start, end)) {
      MatchNameLine(*text);
    }
    number_.Forget();  // the pair is done with
  }
  inLine_ = false;
  ++lines_;
}

void PairScan::KeepPiece(const char* start, const char* end) {
  if (!inLine_) {
    BeginCarried();
    if (IsNumberLine()) number_.HoldText().clear();
  }
  if (IsNumberLine()) {
    KeepNumberText(number_.HoldText(), start, static_cast<size_t>(end - start));
  } else {
    CarryNamePiece(start, end);
  }
}

const char* PairScan::TakeLines(CarriageReturnWalk& walk, const char* start) {
  // A line that runs on from the last bytes, or a pair cut by them, is
  // ended first; then the pairs are passed over.
  while (inLine_ || !IsNumberLine()) {
    const char* const cr = walk.Next();
    if (cr == nullptr) return start;
    EndLine(start, cr);
    start = AfterLineEnd(cr);
    if (left_ == 0) return nullptr;
  }
  return ScanPairs(walk, start);
}

const char* PairScan::ScanPairs(CarriageReturnWalk& walk, const char* start) {
  Candidates candidates(*this, start);
  const std::optional<size_t> ended = search_.PassPairs(walk, names_.Filter.Tails(), candidates);
  if (!ended) return nullptr;
  lines_ += *ended;
  if (*ended == 0) return start;
  // The last line end: the unended line after it is short but for files of
  // long lines, whose every line end is then far apart.
  const char* const last = LastCarriageReturn(start, walk.Bytes + walk.Size);
  if (*ended % 2 != 0) {
    // The name line runs past the bytes taken: its number line ends at
    // `last`.
    const char* const before = LastCarriageReturn(start, last);
    number_.Set(TextOf(before ? AfterLineEnd(before) : start, last));
  }
  return AfterLineEnd(last);
}

void PairScan::MatchCandidateNameLine(const char* start, const char* cr) {
  // The name line's start: no further back than the longest name given
  // (and its line end) reaches.
  const size_t reach = names_.Filter.Longest() + 2;
  const char* const from = static_cast<size_t>(cr - start) > reach ? cr - reach : start;
  const char* const numberEnd = LastCarriageReturn(from, cr);
  if (numberEnd == nullptr) return;  // longer than every name given
  auto entry = names_.Index.find(TextOf(AfterLineEnd(numberEnd), cr));
  if (entry == names_.Index.end() || matches_[entry->second] != Match::None) return;
  const char* const before = LastCarriageReturn(start, numberEnd);
  RecordRank(entry->second, TextOf(before ? AfterLineEnd(before) : start, numberEnd));
}

// The lines that a pass over every line begun after the line end `lineEnd`
// offers.
struct LineScan::Candidates final : LineCandidates {
  Candidates(LineScan& scan, const char* lineEnd) : scan_(scan), lineEnd_(lineEnd) {}
  bool Offer(const char* cr, bool odd) override {
    scan_.MatchCandidate(lineEnd_, cr, odd);
    return !scan_.Done();
  }

 private:
  LineScan& scan_;
  const char* lineEnd_;
};

LineScan::LineScan(const WinnersNames& names, const LineEndSearch& search)
    : StretchScan(names, search) {
  for (size_t parity = 0; parity < 2; ++parity) {
    matches_[parity].assign(names.Entries, Match::None);
    ranks_[parity].assign(names.Entries, 0.0F);
    left_[parity] = names.Entries;
  }
}

bool LineScan::LineMatters() const {
  if (Done()) return false;
  if (!inLine_) return true;
  return carriedLength_ <= names_.Filter.Longest() || !NumberTextEnded(carriedNumber_);
}

void LineScan::RecordRank(size_t parity, size_t entry, std::string_view numberLine) {
  matches_[parity][entry] = Match::Found;
  ranks_[parity][entry] = TextValue(numberLine);
  --left_[parity];
}

void LineScan::MatchLine(std::string_view text) {
  auto entry = names_.Index.find(text);
  if (entry == names_.Index.end()) return;
  const size_t parity = lines_ % 2;
  if (matches_[parity][entry->second] != Match::None) return;
  if (lines_ == 0) {
    matches_[parity][entry->second] = Match::FoundAfterTheLineBefore;
    --left_[parity];
    return;
  }
  RecordRank(parity, entry->second, number_.Text());
}

void LineScan::EndLine(const char* start, const char* end) {
  if (const std::optional<std::string_view> text = MayBeNameText(start, end)) MatchLine(*text);
  if (!inLine_) {
    number_.Set(TextOf(start, end));
  } else {
    KeepNumberText(carriedNumber_, start, static_cast<size_t>(end - start));
    number_.HoldText().swap(carriedNumber_);
  }
  inLine_ = false;
  ++lines_;
}

void LineScan::KeepPiece(const char* start, const char* end) {
  if (!inLine_) {
    BeginCarried();
    carriedNumber_.clear();
  }
  KeepNumberText(carriedNumber_, start, static_cast<size_t>(end - start));
  CarryNamePiece(start, end);
}

void LineScan::MatchCandidate(const char* lineEnd, const char* cr, bool odd) {
  const size_t reach = names_.Filter.Longest() + 2;
  const char* const from = static_cast<size_t>(cr - lineEnd) > reach ? cr - reach : lineEnd;
  const char* const before = LastCarriageReturn(from, cr);
  if (before == nullptr) return;  // longer than every name given
  auto entry = names_.Index.find(TextOf(AfterLineEnd(before), cr));
  if (entry == names_.Index.end()) return;
  // Line lines_ + (its place in the pass) of the stretch.
  const size_t parity = (lines_ + odd) % 2;
  if (matches_[parity][entry->second] != Match::None) return;
  if (before == lineEnd) {
    // The pass's first line: the line before it was taken before the pass.
    RecordRank(parity, entry->second, number_.Text());
    return;
  }
  const char* const number = AfterLineEnd(LastCarriageReturn(lineEnd, before));
  RecordRank(parity, entry->second, TextOf(number, before));
}

const char* LineScan::TakeLines(CarriageReturnWalk& walk, const char* start) {
  const char* const first = walk.Next();
  if (first == nullptr) return start;
  // The line that runs on from earlier bytes, or the first of these.
  EndLine(start, first);
  if (Done()) return nullptr;
  Candidates candidates(*this, first);
  const std::optional<size_t> ended =
      search_.PassLines(walk, first, names_.Filter.Tails(), candidates);
  if (!ended) return nullptr;
  const char* last = first;
  if (*ended != 0) {
    last = LastCarriageReturn(first + 1, walk.Bytes + walk.Size);
    number_.Set(TextOf(AfterLineEnd(LastCarriageReturn(first, last)), last));
  }
  lines_ += *ended;
  return AfterLineEnd(last);
}

}  // namespace ofstats
