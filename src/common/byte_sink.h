// Where the column-stop line writer puts its bytes: a file being written.
#pragma once

#include <string_view>

namespace ofstats {

class ByteSink {
 public:
  virtual ~ByteSink() = default;
  // Appends bytes. Throws ErrorStop when they cannot be written.
  virtual void Write(std::string_view bytes) = 0;
};

}  // namespace ofstats
