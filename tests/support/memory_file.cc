#include "support/memory_file.h"

#include <algorithm>
#include <cstring>

#include "common/error_stop.h"

namespace ofstats::testing {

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
  if (reads_ == 0 && firstRead_) firstRead_();
  if (offset_ >= failAfter_) throw ErrorStop("the disk cannot be read.");
  size_t n = std::min(size, bytes_.size() - offset_);
  if (!pieces_.empty()) n = std::min(n, std::max<size_t>(pieces_[reads_ % pieces_.size()], 1));
  if (failAfter_ != std::string::npos) n = std::min(n, failAfter_ - offset_);
  if (n > 0) std::memcpy(buffer, bytes_.data() + offset_, n);
  offset_ += n;
  ++reads_;
  return n;
}

}  // namespace ofstats::testing
