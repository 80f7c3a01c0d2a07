#include "ranking/winners_parts.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "common/error_stop.h"
#include "common/text_value.h"
#include "platform/processors.h"
#include "ranking/winners_scan.h"

namespace ofstats {

namespace {

// One part of the file. Its lines are those that begin after the first
// carriage return at or after byte Begin - 1 (from the file's start for the
// first part), up to the line that the first carriage return at or after
// byte Limit - 1 ends (to the file's end for the last part), so that the
// parts share out the lines and a part whose start is no line's start
// leaves that line to the part before. Its pairs are matched both with its
// first line taken as a number line and as a name line, since that depends
// on how many lines stand before it; the first part's only as the former.
struct Part {
  Part(const WinnersNames& names, const LineEndSearch& search, uint64_t begin, uint64_t limit)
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

void ReadWinnersInParts(InputFile& file, const WinnersNames& names, const WinnersReading& reading,
                        std::span<float> ranks) {
  std::fill(ranks.begin(), ranks.end(), 0.0F);
  const std::vector<uint64_t> beginnings = PartBeginnings(file.Stamp().Size, reading);
  std::vector<Part> parts;
  parts.reserve(beginnings.size());
  for (size_t i = 0; i < beginnings.size(); ++i) {
    const uint64_t limit = i + 1 < beginnings.size() ? beginnings[i + 1] : UINT64_MAX;
    parts.emplace_back(names, *reading.Search, beginnings[i], limit);
  }
  PartsShared shared(parts.size());
  const PartBuffers buffers(parts.size(), reading.ReadBytes);
  if (reading.LastPartFirst) {
    for (size_t i = parts.size(); i-- > 0;) {
      ReadPartKeepingFailure(file, parts[i], i, buffers, reading.ReadBytes, shared);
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
          ReadPartKeepingFailure(file, parts[i], i, buffers, reading.ReadBytes, shared);
        });
        KeepThreadOffProcessor(threads.back().native_handle(), here);
      } catch (const std::system_error&) {
        unthreaded.push_back(i);
      }
    }
    ReadPartKeepingFailure(file, parts[0], 0, buffers, reading.ReadBytes, shared);
    for (size_t i : unthreaded) {
      ReadPartKeepingFailure(file, parts[i], i, buffers, reading.ReadBytes, shared);
    }
  }
  // The parts in the order of the file: a name's first pair counts.
  std::vector<bool> found(names.Entries, false);
  size_t left = names.Entries;
  uint64_t linesBefore = 0;
  const std::string* numberBefore = nullptr;  // the number text of the line before
  for (const Part& part : parts) {
    // A part that failed holds what it found before: the failure counts
    // only when a name is still to be found.
    const ScanResults scan = part.ResultsAfter(linesBefore);
    for (size_t entry = 0; entry < names.Entries; ++entry) {
      const Match match = scan.Matches[entry];
      if (found[entry] || match == Match::None) continue;
      found[entry] = true;
      --left;
      ranks[entry] = match == Match::Found ? scan.Ranks[entry] : TextValue(*numberBefore);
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
