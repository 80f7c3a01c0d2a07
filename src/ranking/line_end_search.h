// The ways of finding the line ends of the winners file, in one table. Each
// has a name; a run takes the fastest this processor runs unless it is given
// one. The plain way is built for every processor, and every other way must
// give what it gives.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "ranking/name_tail_filter.h"

namespace ofstats {

// The line ends are found this many bytes (a block) at a time.
inline constexpr size_t kSearchBlock = 64;

// The carriage returns of a buffer, block by block. The buffer must be
// followed by kSearchBlock bytes that hold none.
struct CarriageReturnWalk {
  // Starts at the first block, whose carriage returns `find` gives.
  CarriageReturnWalk(uint64_t (*find)(const char* block), const char* bytes, size_t size)
      : Find(find), Bytes(bytes), Size(size), Bits(find(bytes)) {}
  // The next carriage return, or null when there is none left.
  const char* Next() {
    while (Bits == 0) {
      Block += kSearchBlock;
      if (Block >= Size) return nullptr;
      Bits = Find(Bytes + Block);
    }
    const char* const cr = Bytes + Block + static_cast<size_t>(std::countr_zero(Bits));
    Bits &= Bits - 1;
    return cr;
  }

  uint64_t (*Find)(const char* block);
  const char* Bytes;
  size_t Size;
  size_t Block = 0;  // the offset of the block walked
  uint64_t Bits;     // its carriage returns not yet taken, bit i for byte i
};

// Where a pass over the pairs offers the name lines that may be names given.
class NameLineCandidates {
 public:
  // The name line that ends at `cr` (its carriage return) may be a name
  // given. Returns false when every name given has been found, which ends
  // the pass.
  virtual bool Offer(const char* cr) = 0;

 protected:
  ~NameLineCandidates() = default;
};

// Where a pass over every line offers the lines that may be names given,
// whichever lines are the name lines.
class LineCandidates {
 public:
  // The line that ends at `cr` may be a name given; `odd` tells whether it
  // is an odd line of the pass (counted from 0). Returns false when nothing
  // more is wanted, which ends the pass.
  virtual bool Offer(const char* cr, bool odd) = 0;

 protected:
  ~LineCandidates() = default;
};

struct LineEndSearch {
  // "plain", "plain-lengths", "sse2" or "avx2": the instructions that
  // search a block, and "-lengths" where a line is looked at only when it
  // is as long as a name given (in both passes); "sse2" and "avx2" look at
  // every name line's tail in their passes over the pairs, and at every
  // line's in their passes over every line.
  std::string_view Name;
  // Whether this processor (and its system) runs it.
  bool (*Supported)();
  // The carriage returns among the kSearchBlock bytes from `block` on, bit i
  // for block[i].
  uint64_t (*CarriageReturnsIn)(const char* block);
  // Passes over the pairs of the bytes of `walk` from where it stands, which
  // must be a number line's start, to their end: offers the end of each name
  // line whose tail `tails` lets through to `candidates`, in the order of
  // the file. Returns how many line ends it passed, with `walk` at the end
  // of the bytes and no carriage returns left; or nothing, at once, when an
  // offer ends the pass.
  std::optional<size_t> (*PassPairs)(CarriageReturnWalk& walk, NameTailFilter::TailTest tails,
                                     NameLineCandidates& candidates);
  // Where it has one (every way but the plain one; otherwise null): passes
  // over the lines of the bytes of `walk` from where it stands, just after
  // the line end `lineEnd`, to their end, and offers the end of each line that
  // `tails` lets through to `candidates`, in the order of the file, for a
  // reading that does not yet know which lines are the name lines. Returns
  // as PassPairs does.
  std::optional<size_t> (*PassLines)(CarriageReturnWalk& walk, const char* lineEnd,
                                     NameTailFilter::TailTest tails, LineCandidates& candidates);
};

// Every way this build has, fastest first. The last is the plain one, which
// every processor runs.
std::span<const LineEndSearch> LineEndSearches();

// The ways of the table that this processor runs, fastest first.
std::vector<const LineEndSearch*> SupportedLineEndSearches();

// The plain way: a loop over eight bytes at a time.
const LineEndSearch& PlainLineEndSearch();

// The first way of the table that this processor runs, found on the first
// call.
const LineEndSearch& FastestLineEndSearch();

// The way called `name` when this build has it and this processor runs it;
// otherwise (an empty name, one of no way, or one of a way this processor
// lacks) the fastest. A name that cannot be followed is no error: every way
// gives the same ranks, so the choice changes only the time a run takes.
const LineEndSearch& LineEndSearchNamed(std::string_view name);

}  // namespace ofstats
