// A file in memory, handed out in reads of chosen sizes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "files/directory.h"

namespace ofstats::testing {

// Bytes that a MemoryFile reads without copying them; whoever makes the file
// keeps them alive (and unchanged) for as long as it is read.
struct BorrowedBytes {
  std::string_view Bytes;
};

class MemoryFile : public InputFile {
 public:
  // Each read hands out at most the next of `pieces` bytes (cycled), so that
  // line ends fall on the edges of reads; without pieces a read takes all it
  // can. Once `failAfter` bytes have been handed out, reads throw ErrorStop.
  MemoryFile(std::string name, std::string bytes, std::vector<size_t> pieces = {},
             size_t failAfter = std::string::npos);
  // The same over bytes the caller keeps: no copy is made, as the fuzz
  // targets and the benchmark need.
  MemoryFile(std::string name, BorrowedBytes bytes, std::vector<size_t> pieces = {},
             size_t failAfter = std::string::npos);
  // The file reads from its own bytes or from borrowed ones by view, so it
  // stays where it was made.
  MemoryFile(const MemoryFile&) = delete;
  MemoryFile& operator=(const MemoryFile&) = delete;

  size_t Read(char* buffer, size_t size) override;
  // As Read, from `offset` (the pieces and the failure counted the same);
  // one read at a time, whichever thread makes it.
  size_t ReadAt(char* buffer, size_t size, uint64_t offset) override;
  const std::string& Name() const override { return name_; }
  // The stamp `stamps` gives, when set; otherwise the size of the bytes and
  // a modification time of 0 (1970: a file long settled).
  FileStamp Stamp() override { return stamps_ ? stamps_() : FileStamp{bytes_.size(), 0}; }
  void SetStamps(std::function<FileStamp()> stamps) { stamps_ = std::move(stamps); }
  // Calls `hook` as the first read begins: a writer at work meanwhile.
  void SetFirstRead(std::function<void()> hook) { firstRead_ = std::move(hook); }
  // How many reads have been made.
  size_t Reads() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return reads_;
  }

 private:
  std::string name_;
  std::string owned_;
  std::string_view bytes_;
  std::vector<size_t> pieces_;
  size_t failAfter_;
  size_t offset_ = 0;
  size_t reads_ = 0;
  mutable std::mutex mutex_;  // over the reads
  std::function<FileStamp()> stamps_;
  std::function<void()> firstRead_;
};

}  // namespace ofstats::testing
