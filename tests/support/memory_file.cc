/*
 * Serves reads from one view, whether the bytes are owned or borrowed. Read is ReadAt at a running
 * offset, so both share the failure point and the count of reads that picks the next piece.
 */
#include "support/memory_file.h"

#include <algorithm>
#include <cstring>

#include "common/error_stop.h"

namespace ofstats::testing {

// Members are built in the order of their declaration, so owned_ must stay declared before bytes_,
// which views it.
MemoryFile::MemoryFile(std::string name, std::string bytes, std::vector<size_t> pieces,
                       size_t failAfter)
    : name_(std::move(name)),
      owned_(std::move(bytes)),
      bytes_(owned_),
      pieces_(std::move(pieces)),
      failAfter_(failAfter) {}

MemoryFile::MemoryFile(std::string name, BorrowedBytes bytes, std::vector<size_t> pieces,
                       size_t failAfter)
    : name_(std::move(name)),
      bytes_(bytes.Bytes),
      pieces_(std::move(pieces)),
      failAfter_(failAfter) {}

size_t MemoryFile::Read(char* buffer, size_t size) {
  const size_t n = ReadAt(buffer, size, offset_);
  offset_ += n;
  return n;
}

size_t MemoryFile::ReadAt(char* buffer, size_t size, uint64_t offset) {
  std::lock_guard<std::mutex> lock(mutex_);
  // The hook runs with the mutex held, so it must not call Reads or ReadAt on this file.
  if (reads_ == 0 && firstRead_) firstRead_();
  if (offset >= failAfter_) throw ErrorStop("the disk cannot be read.");
  if (offset >= bytes_.size()) {
    ++reads_;
    return 0;
  }
  const auto at = static_cast<size_t>(offset);
  size_t n = std::min(size, bytes_.size() - at);
  // Pieces of 3 and 0 give reads of at most 3, 1, 3, 1 bytes: a 0 is raised to 1, because a read
  // of nothing would pass for the end of the file.
  if (!pieces_.empty()) n = std::min(n, std::max<size_t>(pieces_[reads_ % pieces_.size()], 1));
  // With failAfter_ 10, a read of 4 at offset 8 is cut to 2 bytes, and the next one, at 10,
  // throws.
  if (failAfter_ != std::string::npos) n = std::min(n, failAfter_ - at);
  if (n > 0) std::memcpy(buffer, bytes_.data() + at, n);
  ++reads_;
  return n;
}

}  // namespace ofstats::testing
