// Where the text-line reader takes its bytes from: a file being read.
#pragma once

#include <cstddef>

namespace ofstats {

class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Reads up to `size` bytes into `buffer` and returns how many; 0 at the end.
  // Throws ErrorStop when the bytes cannot be read, saying why without naming
  // the file (the reader adds the name and the line).
  virtual size_t Read(char* buffer, size_t size) = 0;
};

}  // namespace ofstats
