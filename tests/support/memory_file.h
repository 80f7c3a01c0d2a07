// A file in memory, handed out in reads of chosen sizes.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/directory.h"

namespace ofstats::testing {

class MemoryFile : public InputFile {
 public:
  // Each read hands out at most the next of `pieces` bytes (cycled), so that
  // line ends fall on the edges of reads; without pieces a read takes all it
  // can. Once `failAfter` bytes have been handed out, reads throw ErrorStop.
  MemoryFile(std::string name, std::string bytes, std::vector<size_t> pieces = {},
             size_t failAfter = std::string::npos);
  size_t Read(char* buffer, size_t size) override;
  const std::string& Name() const override { return name_; }
  // How many reads have been made.
  size_t Reads() const { return reads_; }

 private:
  std::string name_;
  std::string bytes_;
  std::vector<size_t> pieces_;
  size_t failAfter_;
  size_t offset_ = 0;
  size_t reads_ = 0;
};

}  // namespace ofstats::testing
