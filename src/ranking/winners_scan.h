// The scans of a stretch of the winners file: its bytes taken as they come,
// buffer by buffer, and its name lines matched against the names given,
// with the stretch's first line taken as a number line or as a name line
// (PairScan), or with both readings of its lines' parity at once (LineScan).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ranking/line_end_search.h"
#include "ranking/winners_names.h"

namespace ofstats {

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

// A line that may be a pair's number line: where it stands in the bytes
// being taken, or the number text kept of it once those bytes are gone.
class NumberLine {
 public:
  // The line is `text`, which stands in the bytes being taken.
  void Set(std::string_view text) {
    text_ = text;
    inBytes_ = true;
  }
  // Its text where it stands in the bytes, or else its number text.
  std::string_view Text() const { return inBytes_ ? text_ : std::string_view(kept_); }
  // The number text kept, to be built on by a line that runs on across the
  // bytes taken: the line no longer stands in the bytes.
  std::string& HoldText() {
    inBytes_ = false;
    return kept_;
  }
  // The number text kept (after Keep()).
  const std::string& Held() const { return kept_; }
  // The bytes are about to go: a line that stands in them keeps its number
  // text.
  void Keep();
  // The line is no longer wanted where it stands (its pair is done with).
  void Forget() { inBytes_ = false; }

 private:
  std::string_view text_;
  std::string kept_;
  bool inBytes_ = false;
};

// What both scans share: taking a buffer's bytes, the line that runs on from
// one buffer into the next, and the line feed of a line end cut by them.
class StretchScan {
 public:
  // Takes the next `size` bytes of the stretch, which stand at `bytes`,
  // after kSearchBlock readable bytes and before kSearchBlock that hold no
  // carriage return. Returns false, at once, when every name has been found.
  bool Take(const char* bytes, size_t size);
  // The stretch ends here: a line that runs on to here ends.
  void End();
  // A line feed at the start of the next bytes belongs to a line end that
  // was not taken.
  void SkipLineFeed() { skipLineFeed_ = true; }
  // Whether every name has been found (for each parity the scan matches).
  virtual bool Done() const = 0;

 protected:
  StretchScan(const WinnersNames& names, const LineEndSearch& search)
      : names_(names), search_(search) {}
  ~StretchScan() = default;
  StretchScan(const StretchScan&) = default;
  StretchScan(StretchScan&&) = default;

  // Takes the lines of the bytes from `start` (where the current line
  // starts, or goes on) whose ends `walk` finds. Returns where the line that
  // runs past the bytes starts, or null when every name has been found.
  virtual const char* TakeLines(CarriageReturnWalk& walk, const char* start) = 0;
  // Ends the current line at `end` (its last piece starts at `start`).
  virtual void EndLine(const char* start, const char* end) = 0;
  // Keeps the piece [start, end) of a line that goes on past the bytes
  // taken.
  virtual void KeepPiece(const char* start, const char* end) = 0;

  // The text of the current line, which ends at `end` (its last piece
  // starts at `start`), when it may be a name given by its length and tail;
  // otherwise nothing.
  std::optional<std::string_view> MayBeNameText(const char* start, const char* end);
  // Begins keeping a line that runs on past the bytes taken.
  void BeginCarried();
  // Keeps the piece [start, end) of that line while it may be a name: a
  // line longer than every name given is not kept.
  void CarryNamePiece(const char* start, const char* end);

  const WinnersNames& names_;
  const LineEndSearch& search_;
  // Lines are counted from 0; 64 bits wide on every target, so that a
  // 32-bit build names the right line of a file of more than 2^32 lines.
  uint64_t lines_ = 0;
  // PairScan: the current pair's number line; LineScan: the line before
  // the current one.
  NumberLine number_;
  bool inLine_ = false;  // whether a line runs on from earlier bytes
  bool skipLineFeed_ = false;
  // The text of a line that runs on from earlier bytes while it may be a
  // name, and its length so far.
  std::string carried_;
  size_t carriedLength_ = 0;
};

// The pairs of a stretch of the winners file, taken as they follow each
// other, with the stretch's first line taken as a number line or as a name
// line.
class PairScan final : public StretchScan {
 public:
  PairScan(const WinnersNames& names, const LineEndSearch& search, bool firstIsName);

  bool Done() const override { return left_ == 0; }
  // Whether the bytes up to the end of the line that runs on past the bytes
  // taken can change what the scan finds: not when it is too long to be a
  // name line of a name given, or a number line whose number has ended.
  bool LineMatters() const;
  ScanResults Results() const {
    return {matches_.data(), ranks_.data(), lines_, &number_.Held(), left_ == 0};
  }

 private:
  struct Candidates;

  bool IsNumberLine() const { return (lines_ + firstIsName_) % 2 == 0; }
  const char* TakeLines(CarriageReturnWalk& walk, const char* start) override;
  void EndLine(const char* start, const char* end) override;
  void KeepPiece(const char* start, const char* end) override;
  // Takes the lines of the bytes from `start` (a number line's start) up
  // to the last carriage return of `walk`. Returns where the unended line
  // starts, or null when every name given has been found.
  const char* ScanPairs(CarriageReturnWalk& walk, const char* start);
  // The name line `text` (of the pair whose number line is held): records
  // the pair's number as the rank when it is a name not yet found.
  void MatchNameLine(std::string_view text);
  // The same for the name line that ends at `cr`, found by a pass over the
  // pairs that began at `start`, a number line's start.
  void MatchCandidateNameLine(const char* start, const char* cr);
  // Records the number of `numberLine` as the rank of entry `entry`.
  void RecordRank(size_t entry, std::string_view numberLine);

  bool firstIsName_;
  std::vector<Match> matches_;
  std::vector<float> ranks_;
  size_t left_;  // names not yet found
};

// The lines of a stretch of the winners file that does not start the file,
// taken as they follow each other, each matched as a name line whose number
// line is the line before it: so both readings of the lines' parity are
// matched in one pass, with the ways that pass over every line
// (LineEndSearch::PassLines).
class LineScan final : public StretchScan {
 public:
  LineScan(const WinnersNames& names, const LineEndSearch& search);

  bool Done() const override { return left_[0] == 0 && left_[1] == 0; }
  // As PairScan's: the line is either a name line or a number line.
  bool LineMatters() const;
  // What it found for the name lines of parity `parity` (the odd lines or
  // the even ones, counted from the stretch's first line, 0).
  ScanResults Results(size_t parity) const {
    return {matches_[parity].data(), ranks_[parity].data(), lines_, &number_.Held(),
            left_[parity] == 0};
  }

 private:
  struct Candidates;

  const char* TakeLines(CarriageReturnWalk& walk, const char* start) override;
  void EndLine(const char* start, const char* end) override;
  void KeepPiece(const char* start, const char* end) override;
  // The line `text`, line lines_: a name line for one parity, whose number
  // line is the line before.
  void MatchLine(std::string_view text);
  // Records `numberLine`'s number as the rank of `entry` for `parity`.
  void RecordRank(size_t parity, size_t entry, std::string_view numberLine);
  // The line that ends at `cr`, offered by a pass that began after the
  // line end `lineEnd`; `odd` is its parity in the pass.
  void MatchCandidate(const char* lineEnd, const char* cr, bool odd);

  std::vector<Match> matches_[2];
  std::vector<float> ranks_[2];
  size_t left_[2];
  // The number text of a line that runs on from earlier bytes.
  std::string carriedNumber_;
};

}  // namespace ofstats
