#include "ranking/winners_file.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

#include "common/error_stop.h"
#include "common/text_value.h"
#include "platform/processors.h"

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

// What a scan knows of a name's entry.
enum class Match : uint8_t {
  None,
  Found,
  // Found on the stretch's first line, taken as a name line: its number
  // is that of the line before the stretch.
  FoundAfterTheLineBefore,
};

// What a scan of a stretch found, for one reading of its lines' parity.
struct ScanResults {
  const Match* Matches;  // by entry
  const float* Ranks;    // by entry, where found
  uint64_t Lines;        // the lines of the stretch taken
  // The number text of the last line, when it is a number line.
  const std::string* LastNumberText;
  bool Done;  // every name found
};

// The pairs of a stretch of the winners file, taken as they follow each
// other, with the stretch's first line taken as a number line or as a name
// line.
class PairScan {
 public:
  PairScan(const WinnersFile::Names& names, const LineEndSearch& search, bool firstIsName)
      : names_(names),
        search_(search),
        firstIsName_(firstIsName),
        matches_(names.Entries, Match::None),
        ranks_(names.Entries, 0.0F),
        left_(names.Entries) {}

  // Takes the next `size` bytes of the stretch, which stand at `bytes`,
  // after kSearchBlock readable bytes and before kSearchBlock that hold no
  // carriage return. Returns false, at once, when every name has been found.
  bool Take(const char* bytes, size_t size);
  // The stretch ends here: a line that runs on to here ends.
  void End() {
    static constexpr char kNothing[1] = {};
    if (inLine_) EndLine(kNothing, kNothing);
  }
  // A line feed at the start of the next bytes belongs to a line end that
  // was not taken.
  void SkipLineFeed() { skipLineFeed_ = true; }

  bool Done() const { return left_ == 0; }
  // Whether the bytes up to the end of the line that runs on past the bytes
  // taken can change what the scan finds: not when it is too long to be a
  // name line of a name given, or a number line whose number has ended.
  bool LineMatters() const {
    if (Done()) return false;
    if (!inLine_) return true;
    if (IsNumberLine()) return !NumberTextEnded(heldNumber_);
    return carriedLength_ <= names_.Filter.Longest();
  }
  ScanResults Results() const {
    return {matches_.data(), ranks_.data(), lines_, &heldNumber_, left_ == 0};
  }

 private:
  struct Candidates;

  bool IsNumberLine() const { return (lines_ + firstIsName_) % 2 == 0; }
  // Takes the lines of the bytes from `start` (a number line's start) up
  // to the last carriage return of `walk`. Returns where the unended line
  // starts, or null when every name given has been found.
  const char* ScanPairs(CarriageReturnWalk& walk, const char* start);
  // Ends the current line at `end` (its last piece starts at `start`).
  void EndLine(const char* start, const char* end);
  // Keeps a piece of a line that goes on past the bytes taken.
  void KeepPiece(const char* start, const char* end);
  // The name line `text` (of the pair whose number line is held): records
  // the pair's number as the rank when it is a name not yet found.
  void MatchNameLine(std::string_view text);
  // The same for the name line that ends at `cr`, found by a pass over the
  // pairs that began at `start`, a number line's start.
  void MatchCandidateNameLine(const char* start, const char* cr);
  // Records the number of `numberLine` as the rank of entry `entry`.
  void RecordRank(size_t entry, std::string_view numberLine);

  const WinnersFile::Names& names_;
  const LineEndSearch& search_;
  const bool firstIsName_;
  std::vector<Match> matches_;
  std::vector<float> ranks_;
  size_t left_;  // names not yet found

  // Lines are counted from 0; 64 bits wide on every target, so that a
  // 32-bit build names the right line of a file of more than 2^32 lines.
  uint64_t lines_ = 0;
  std::string_view number_;  // the number line, where it stands in the bytes
  std::string heldNumber_;   // or its number text, kept across a refill
  bool numberInBuffer_ = false;
  bool inLine_ = false;  // whether a line runs on from earlier bytes
  bool skipLineFeed_ = false;
  std::string carried_;  // that line's pieces: a name line's while it may match
  size_t carriedLength_ = 0;
};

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

void PairScan::MatchNameLine(std::string_view text) {
  auto entry = names_.Index.find(text);
  if (entry == names_.Index.end() || matches_[entry->second] != Match::None) return;
  if (lines_ == 0) {
    // The stretch's first line: its number line stands before the stretch.
    matches_[entry->second] = Match::FoundAfterTheLineBefore;
    --left_;
    return;
  }
  RecordRank(entry->second, numberInBuffer_ ? number_ : std::string_view(heldNumber_));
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
      KeepNumberText(heldNumber_, start, length);
      numberInBuffer_ = false;
    } else {
      number_ = std::string_view(start, length);
      numberInBuffer_ = true;
    }
  } else {
    const NameTailFilter& filter = names_.Filter;
    if (!inLine_) {
      const std::string_view text(start, length);
      if (filter.MayBe(text)) MatchNameLine(text);
    } else if (carriedLength_ + length <= filter.Longest()) {
      carried_.append(start, length);
      if (filter.MayBe(carried_)) MatchNameLine(carried_);
    }
    numberInBuffer_ = false;  // the pair is done with
  }
  inLine_ = false;
  ++lines_;
}

void PairScan::KeepPiece(const char* start, const char* end) {
  const size_t length = static_cast<size_t>(end - start);
  if (!inLine_) {
    inLine_ = true;
    carried_.clear();
    carriedLength_ = 0;
    if (IsNumberLine()) heldNumber_.clear();
  }
  if (IsNumberLine()) {
    KeepNumberText(heldNumber_, start, length);
  } else {
    // A name line longer than every name given cannot match: it is not kept.
    carriedLength_ += length;
    if (carriedLength_ <= names_.Filter.Longest()) carried_.append(start, length);
  }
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
    const char* const number = before ? AfterLineEnd(before) : start;
    number_ = std::string_view(number, static_cast<size_t>(last - number));
    numberInBuffer_ = true;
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
  const std::string_view name(AfterLineEnd(numberEnd),
                              static_cast<size_t>(cr - AfterLineEnd(numberEnd)));
  auto entry = names_.Index.find(name);
  if (entry == names_.Index.end() || matches_[entry->second] != Match::None) return;
  const char* const before = LastCarriageReturn(start, numberEnd);
  const char* const number = before ? AfterLineEnd(before) : start;
  RecordRank(entry->second, std::string_view(number, static_cast<size_t>(numberEnd - number)));
}

bool PairScan::Take(const char* bytes, size_t size) {
  if (left_ == 0) return false;
  if (size == 0) return true;
  const char* const end = bytes + size;
  const char* start = bytes;
  if (skipLineFeed_ && *start == '\n') ++start;
  CarriageReturnWalk walk(search_.CarriageReturnsIn, bytes, size);
  for (;;) {
    if (inLine_ || !IsNumberLine()) {
      // A line that runs on from the last bytes, or a pair cut by them.
      const char* const cr = walk.Next();
      if (cr == nullptr) break;
      EndLine(start, cr);
      start = AfterLineEnd(cr);
      if (left_ == 0) return false;
      continue;
    }
    start = ScanPairs(walk, start);
    if (start == nullptr) return false;
    break;
  }
  // A carriage return as the last byte taken: a line feed after it comes
  // with the next bytes.
  skipLineFeed_ = start == end && end[-1] == '\r';
  if (start < end) KeepPiece(start, end);
  // The number line's text must outlive the bytes it stands in.
  if (numberInBuffer_) {
    heldNumber_.clear();
    KeepNumberText(heldNumber_, number_.data(), number_.size());
    numberInBuffer_ = false;
  }
  return true;
}

// The lines of a stretch of the winners file that does not start the file,
// taken as they follow each other, each matched as a name line whose number
// line is the line before it: so both readings of the lines' parity are
// matched in one pass, with the ways that pass over every line
// (LineEndSearch::PassLines).
class LineScan {
 public:
  LineScan(const WinnersFile::Names& names, const LineEndSearch& search)
      : names_(names), search_(search) {
    for (size_t parity = 0; parity < 2; ++parity) {
      matches_[parity].assign(names.Entries, Match::None);
      ranks_[parity].assign(names.Entries, 0.0F);
      left_[parity] = names.Entries;
    }
  }

  // As PairScan's.
  bool Take(const char* bytes, size_t size);
  void End() {
    static constexpr char kNothing[1] = {};
    if (inLine_) EndLine(kNothing, kNothing);
  }
  void SkipLineFeed() { skipLineFeed_ = true; }
  bool Done() const { return left_[0] == 0 && left_[1] == 0; }
  // As PairScan's: the line is either a name line or a number line.
  bool LineMatters() const {
    if (Done()) return false;
    if (!inLine_) return true;
    return carriedLength_ <= names_.Filter.Longest() || !NumberTextEnded(carriedNumber_);
  }
  // What it found for the name lines of parity `parity` (the odd lines or
  // the even ones, counted from the stretch's first line, 0).
  ScanResults Results(size_t parity) const {
    return {matches_[parity].data(), ranks_[parity].data(), lines_, &previousNumber_,
            left_[parity] == 0};
  }

 private:
  struct Candidates;

  // The line `text`, line lines_: a name line for one parity, whose number
  // line is the line before.
  void MatchLine(std::string_view text);
  // Records `numberLine`'s number as the rank of `entry` for `parity`.
  void RecordRank(size_t parity, size_t entry, std::string_view numberLine);
  void EndLine(const char* start, const char* end);
  void KeepPiece(const char* start, const char* end);
  // The line that ends at `cr`, offered by a pass that began after the
  // line end `lineEnd`; `odd` is its parity in the pass.
  void MatchCandidate(const char* lineEnd, const char* cr, bool odd);
  // Makes the line [start, end) the line before the next.
  void SetPrevious(const char* start, const char* end) {
    previous_ = std::string_view(start, static_cast<size_t>(end - start));
    previousInBytes_ = true;
  }

  const WinnersFile::Names& names_;
  const LineEndSearch& search_;
  std::vector<Match> matches_[2];
  std::vector<float> ranks_[2];
  size_t left_[2];

  uint64_t lines_ = 0;
  // The line before the current one, where it stands in the bytes, or its
  // number text.
  std::string_view previous_;
  std::string previousNumber_;
  bool previousInBytes_ = false;
  bool inLine_ = false;
  bool skipLineFeed_ = false;
  // The pieces of a line that runs on from earlier bytes: its number text,
  // and its text while it may be a name.
  std::string carriedNumber_;
  std::string carried_;
  size_t carriedLength_ = 0;
};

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
  RecordRank(parity, entry->second,
             previousInBytes_ ? previous_ : std::string_view(previousNumber_));
}

void LineScan::EndLine(const char* start, const char* end) {
  const size_t length = static_cast<size_t>(end - start);
  const NameTailFilter& filter = names_.Filter;
  if (!inLine_) {
    const std::string_view text(start, length);
    if (filter.MayBe(text)) MatchLine(text);
    SetPrevious(start, end);
  } else {
    if (carriedLength_ + length <= filter.Longest()) {
      carried_.append(start, length);
      if (filter.MayBe(carried_)) MatchLine(carried_);
    }
    KeepNumberText(carriedNumber_, start, length);
    previousNumber_.swap(carriedNumber_);
    previousInBytes_ = false;
  }
  inLine_ = false;
  ++lines_;
}

void LineScan::KeepPiece(const char* start, const char* end) {
  const size_t length = static_cast<size_t>(end - start);
  if (!inLine_) {
    inLine_ = true;
    carried_.clear();
    carriedLength_ = 0;
    carriedNumber_.clear();
  }
  KeepNumberText(carriedNumber_, start, length);
  carriedLength_ += length;
  if (carriedLength_ <= names_.Filter.Longest()) carried_.append(start, length);
}

void LineScan::MatchCandidate(const char* lineEnd, const char* cr, bool odd) {
  const size_t reach = names_.Filter.Longest() + 2;
  const char* const from = static_cast<size_t>(cr - lineEnd) > reach ? cr - reach : lineEnd;
  const char* const before = LastCarriageReturn(from, cr);
  if (before == nullptr) return;  // longer than every name given
  const std::string_view name(AfterLineEnd(before), static_cast<size_t>(cr - AfterLineEnd(before)));
  auto entry = names_.Index.find(name);
  if (entry == names_.Index.end()) return;
  // Line lines_ + (its place in the pass) of the stretch.
  const size_t parity = (lines_ + odd) % 2;
  if (matches_[parity][entry->second] != Match::None) return;
  if (before == lineEnd) {
    // The pass's first line: the line before it was taken before the pass.
    RecordRank(parity, entry->second,
               previousInBytes_ ? previous_ : std::string_view(previousNumber_));
    return;
  }
  const char* const number = AfterLineEnd(LastCarriageReturn(lineEnd, before));
  RecordRank(parity, entry->second, std::string_view(number, static_cast<size_t>(before - number)));
}

bool LineScan::Take(const char* bytes, size_t size) {
  if (Done()) return false;
  if (size == 0) return true;
  const char* const end = bytes + size;
  const char* start = bytes;
  if (skipLineFeed_ && *start == '\n') ++start;
  CarriageReturnWalk walk(search_.CarriageReturnsIn, bytes, size);
  if (const char* const first = walk.Next()) {
    // The line that runs on from earlier bytes, or the first of these.
    EndLine(start, first);
    if (Done()) return false;
    Candidates candidates(*this, first);
    const std::optional<size_t> ended =
        search_.PassLines(walk, first, names_.Filter.Tails(), candidates);
    if (!ended) return false;
    const char* last = first;
    if (*ended != 0) {
      last = LastCarriageReturn(first + 1, end);
      SetPrevious(AfterLineEnd(LastCarriageReturn(first, last)), last);
    }
    lines_ += *ended;
    start = AfterLineEnd(last);
  }
  skipLineFeed_ = start == end && end[-1] == '\r';
  if (start < end) KeepPiece(start, end);
  if (previousInBytes_) {
    previousNumber_.clear();
    KeepNumberText(previousNumber_, previous_.data(), previous_.size());
    previousInBytes_ = false;
  }
  return true;
}

// One part of the file. Its lines are those that begin after the first
// carriage return at or after byte Begin - 1 (from the file's start for the
// first part), up to the line that the first carriage return at or after
// byte Limit - 1 ends (to the file's end for the last part), so that the
// parts share out the lines and a part whose start is no line's start
// leaves that line to the part before. Its pairs are matched both with its
// first line taken as a number line and as a name line, since that depends
// on how many lines stand before it; the first part's only as the former.
struct Part {
  Part(const WinnersFile::Names& names, const LineEndSearch& search, uint64_t begin, uint64_t limit)
      : Begin(begin), Limit(limit) {
    if (begin != 0 && search.PassLines != nullptr) {
      Lines.emplace(names, search);
      return;
    }
    Pairs.emplace_back(names, search, false);
    if (begin != 0) Pairs.emplace_back(names, search, true);
  }

  // What holds when `linesBefore` lines stand before the part.
  ScanResults ResultsAfter(uint64_t linesBefore) const {
    // Its first line is a number line after an even number of lines, and
    // then its name lines are the odd ones.
    if (Lines) return Lines->Results(linesBefore % 2 == 0 ? 1 : 0);
    return Pairs[Pairs.size() == 1 ? 0 : linesBefore % 2].Results();
  }
  void Take(const char* bytes, size_t size) {
    if (Lines) Lines->Take(bytes, size);
    for (PairScan& scan : Pairs) scan.Take(bytes, size);
  }
  void SkipLineFeed() {
    if (Lines) Lines->SkipLineFeed();
    for (PairScan& scan : Pairs) scan.SkipLineFeed();
  }
  void End() {
    if (Lines) Lines->End();
    for (PairScan& scan : Pairs) scan.End();
  }
  bool LineMatters() const {
    if (Lines) return Lines->LineMatters();
    return std::any_of(Pairs.begin(), Pairs.end(),
                       [](const PairScan& scan) { return scan.LineMatters(); });
  }
  bool Done() const {
    if (Lines) return Lines->Done();
    return std::all_of(Pairs.begin(), Pairs.end(),
                       [](const PairScan& scan) { return scan.Done(); });
  }

  uint64_t Begin;
  uint64_t Limit;  // UINT64_MAX for the last part
  // Its lines matched in one pass for both parities, or its pairs for each
  // (with a way that passes over the pairs only, and in the first part).
  std::optional<LineScan> Lines;
  std::vector<PairScan> Pairs;
  // Why its reading failed, if it did.
  std::exception_ptr Failure;
};

// What the parts' readings share: which parts still need to be read (those
// up to the first part that found every name, whatever the lines before
// it), and where each part's first line starts, so that a part whose last
// line runs far into the next part's bytes need not read what no longer
// matters of it.
class PartsShared {
 public:
  static constexpr uint64_t kUnknown = UINT64_MAX;
  static constexpr uint64_t kAtNextPart = UINT64_MAX - 1;
  static constexpr uint64_t kNoneBeforeTheEnd = UINT64_MAX - 2;

  explicit PartsShared(size_t parts) : last_(parts), lineEnds_(parts, kUnknown) {}

  bool Needed(size_t part) const { return part <= last_.load(std::memory_order_relaxed); }
  // Part `part` found every name: the parts after it are not needed.
  void EndAt(size_t part) {
    size_t last = last_.load();
    while (part < last && !last_.compare_exchange_weak(last, part)) {
    }
  }
  // The carriage return before part `part`'s first line is at byte `at`,
  // or (kAtNextPart) it is the next part's, or (kNoneBeforeTheEnd) there is
  // none before the file's end.
  void SetFirstLineEnd(size_t part, uint64_t at) {
    const std::lock_guard<std::mutex> hold(lineEndsLock_);
    lineEnds_[part] = at;
  }
  // Where the line that runs into part `part` ends: a byte, kUnknown, or
  // kNoneBeforeTheEnd.
  uint64_t LineEndFrom(size_t part) const {
    const std::lock_guard<std::mutex> hold(lineEndsLock_);
    for (; part < lineEnds_.size(); ++part) {
      const uint64_t at = lineEnds_[part];
      if (at != kAtNextPart) return at;
    }
    return kUnknown;
  }

 private:
  std::atomic<size_t> last_;
  // The byte offsets are 64-bit, which a 32-bit Arm of the ARMv6 boards has
  // no atomic instructions for; a lock guards them instead (they are looked
  // at once a buffer of a part, not once a byte).
  mutable std::mutex lineEndsLock_;
  std::vector<uint64_t> lineEnds_;
};

// The buffers of the parts' reads, taken in one piece by the thread that
// starts the parts: a thread of its own that took its buffer itself would
// first have the allocator set up an arena for it, and the parts' threads
// would wait on each other's changes to the address space as they start.
class PartBuffers {
 public:
  PartBuffers(size_t parts, size_t readBytes)
      : stride_(RoundedUp(kSearchBlock + readBytes + kSearchBlock)),
        storage_(new char[parts * stride_]) {
    for (size_t i = 0; i < parts; ++i) std::memset(storage_.get() + i * stride_, 0, kSearchBlock);
  }
  // The buffer of part `index`: kSearchBlock zero bytes before it, so that
  // a name's last eight bytes can be loaded at once, and room for the
  // bytes read and kSearchBlock after them, which end the last block's
  // search.
  char* For(size_t index) const { return storage_.get() + index * stride_ + kSearchBlock; }

 private:
  // Each part's buffer on pages of its own, which the parts' threads touch
  // first each by itself.
  static size_t RoundedUp(size_t bytes) {
    constexpr size_t kPage = 4096;
    return (bytes + kPage - 1) / kPage * kPage;
  }

  size_t stride_;
  std::unique_ptr<char[]> storage_;
};

// Reads part `index` of `file` into its scans, `readBytes` at a time into
// `buffer` (PartBuffers::For).
void ReadPart(InputFile& file, Part& part, size_t index, char* const buffer, size_t readBytes,
              PartsShared& shared) {
  // The part's first line starts after the first carriage return from
  // here on, except in the first part.
  uint64_t at = part.Begin == 0 ? 0 : part.Begin - 1;
  bool started = part.Begin == 0;
  const uint64_t lastEnd = part.Limit == UINT64_MAX ? UINT64_MAX : part.Limit - 1;
  for (;;) {
    if (!shared.Needed(index)) return;
    const size_t size = file.ReadAt(buffer, readBytes, at);
    if (size == 0) break;
    const uint64_t readAt = at;
    at += size;
    const char* from = buffer;
    size_t taken = size;
    if (!started) {
      const auto* cr = static_cast<const char*>(std::memchr(buffer, '\r', size));
      if (cr == nullptr) {
        // The line of the part before goes on, past the part's end too.
        if (at > lastEnd) {
          shared.SetFirstLineEnd(index, PartsShared::kAtNextPart);
          return;
        }
        continue;
      }
      const uint64_t lineEnd = readAt + static_cast<uint64_t>(cr - buffer);
      shared.SetFirstLineEnd(index, lineEnd);
      // A line end at or after the end of the part: no line starts in it.
      if (lineEnd >= lastEnd) return;
      started = true;
      from = cr + 1;
      if (from == buffer + size) {
        part.SkipLineFeed();
      } else if (*from == '\n') {
        ++from;
      }
    }
    bool last = false;
    if (at > lastEnd) {
      // The part ends with the line that the first carriage return at or
      // after lastEnd ends.
      const char* search = buffer + (lastEnd > readAt ? lastEnd - readAt : 0);
      search = std::max(search, from);
      const char* const end = buffer + size;
      const auto* cr =
          static_cast<const char*>(std::memchr(search, '\r', static_cast<size_t>(end - search)));
      if (cr != nullptr) {
        taken = static_cast<size_t>(cr + 1 - buffer);
        last = true;
      }
    }
    std::memset(buffer + taken, 0, kSearchBlock);
    const size_t length = static_cast<size_t>(buffer + taken - from);
    part.Take(from, length);
    if (part.Done()) {
      shared.EndAt(index);
      return;
    }
    if (last) return;
    if (at > lastEnd && !part.LineMatters()) {
      // The part's last line runs into the next part's bytes, and what
      // stands in it no longer matters: its end is read next, once known.
      const uint64_t lineEnd = shared.LineEndFrom(index + 1);
      if (lineEnd == PartsShared::kNoneBeforeTheEnd) break;
      if (lineEnd != PartsShared::kUnknown && lineEnd > at) at = lineEnd;
    }
  }
  if (!started) shared.SetFirstLineEnd(index, PartsShared::kNoneBeforeTheEnd);
  part.End();
  if (part.Done()) shared.EndAt(index);
}

// The same, keeping a failure for the caller.
void ReadPartKeepingFailure(InputFile& file, Part& part, size_t index, const PartBuffers& buffers,
                            size_t readBytes, PartsShared& shared) {
  try {
    ReadPart(file, part, index, buffers.For(index), readBytes, shared);
  } catch (...) {
    part.Failure = std::current_exception();
  }
}

// Where the parts of a file of `size` bytes begin: the first at 0. A part
// after the first is matched for both parities (every line looked at, or
// its pairs matched twice), so the first is given a quarter as much again
// as each of the others: with the parts' threads started at once, that
// measured best on two processors and on four (half as much again left the
// first part, read on the starting thread, the last to end).
std::vector<uint64_t> PartBeginnings(uint64_t size, const WinnersReading& reading) {
  std::vector<uint64_t> beginnings = {0};
  if (reading.PartBytes != 0) {
    while (beginnings.size() < reading.Parts && beginnings.back() + reading.PartBytes < size) {
      beginnings.push_back(beginnings.back() + reading.PartBytes);
    }
    return beginnings;
  }
  const uint64_t least = std::max<uint64_t>(reading.LeastPartBytes, 1);
  const uint64_t parts = std::clamp<uint64_t>(size / least, 1, std::max<size_t>(reading.Parts, 1));
  if (parts == 1) return beginnings;
  // In quarters of a part: five for the first, four for each other. A file
  // too small to give each part a byte (only where the least part's bytes
  // are set below a quarter's) is read in one.
  const uint64_t quarter = size / (4 * parts + 1);
  if (quarter == 0) return beginnings;
  beginnings.push_back(5 * quarter);
  while (beginnings.size() < parts) beginnings.push_back(beginnings.back() + 4 * quarter);
  return beginnings;
}

}  // namespace

WinnersFile::WinnersFile(Directory& directory, std::vector<std::string> names,
                         WinnersReading reading)
    : directory_(directory),
      reading_(reading),
      names_(std::move(names)),
      shared_{{}, 0, NameTailFilter(names_)} {
  shared_.Index.reserve(names_.size());
  for (const std::string& name : names_) {
    if (shared_.Index.emplace(name, shared_.Entries).second) ++shared_.Entries;
  }
  ranks_.assign(shared_.Entries, 0);
}

float WinnersFile::LookUpRank(const std::string& name) {
  if (!read_) ReadFile();
  auto entry = shared_.Index.find(name);
  return entry == shared_.Index.end() ? 0 : ranks_[entry->second];
}

void WinnersFile::ReadFile() {
  read_ = true;
  if (shared_.Entries == 0) return;
  directory_.ReadFile(kWinnersFileName, [this](InputFile& file) { Read(file); });
}

void WinnersFile::Read(InputFile& file) {
  std::fill(ranks_.begin(), ranks_.end(), 0.0F);
  const std::vector<uint64_t> beginnings = PartBeginnings(file.Stamp().Size, reading_);
  std::vector<Part> parts;
  parts.reserve(beginnings.size());
  for (size_t i = 0; i < beginnings.size(); ++i) {
    const uint64_t limit = i + 1 < beginnings.size() ? beginnings[i + 1] : UINT64_MAX;
    parts.emplace_back(shared_, *reading_.Search, beginnings[i], limit);
  }
  PartsShared shared(parts.size());
  const PartBuffers buffers(parts.size(), reading_.ReadBytes);
  if (reading_.LastPartFirst) {
    for (size_t i = parts.size(); i-- > 0;) {
      ReadPartKeepingFailure(file, parts[i], i, buffers, reading_.ReadBytes, shared);
    }
  } else {
    std::vector<std::jthread> threads;
    // A part whose thread the system cannot start is read here, after the
    // first.
    std::vector<size_t> unthreaded;
    // The threads leave this one's processor, where they would start, to
    // it: moved off it as they are started, or, where the system cannot do
    // that (or the thread ran first), each by itself, which does nothing
    // more once it has been moved.
    const int here = CurrentProcessor();
    for (size_t i = 1; i < parts.size(); ++i) {
      try {
        threads.emplace_back([&, here, i] {
          LeaveProcessor(here);
          ReadPartKeepingFailure(file, parts[i], i, buffers, reading_.ReadBytes, shared);
        });
        KeepThreadOffProcessor(threads.back().native_handle(), here);
      } catch (const std::system_error&) {
        unthreaded.push_back(i);
      }
    }
    ReadPartKeepingFailure(file, parts[0], 0, buffers, reading_.ReadBytes, shared);
    for (size_t i : unthreaded) {
      ReadPartKeepingFailure(file, parts[i], i, buffers, reading_.ReadBytes, shared);
    }
  }
  // The parts in the order of the file: a name's first pair counts.
  std::vector<bool> found(shared_.Entries, false);
  size_t left = shared_.Entries;
  uint64_t linesBefore = 0;
  const std::string* numberBefore = nullptr;  // the number text of the line before
  for (const Part& part : parts) {
    // A part that failed holds what it found before: the failure counts
    // only when a name is still to be found.
    const ScanResults scan = part.ResultsAfter(linesBefore);
    for (size_t entry = 0; entry < shared_.Entries; ++entry) {
      const Match match = scan.Matches[entry];
      if (found[entry] || match == Match::None) continue;
      found[entry] = true;
      --left;
      ranks_[entry] = match == Match::Found ? scan.Ranks[entry] : TextValue(*numberBefore);
    }
    if (left == 0) return;
    if (part.Failure) {
      try {
        std::rethrow_exception(part.Failure);
      } catch (const ErrorStop& failure) {
        throw ErrorStop(file.Name() + ", line " + std::to_string(linesBefore + scan.Lines + 1) +
                        ": " + failure.what());
      }
    }
    if (scan.Lines != 0) {
      linesBefore += scan.Lines;
      numberBefore = scan.LastNumberText;
    }
  }
}

}  // namespace ofstats
