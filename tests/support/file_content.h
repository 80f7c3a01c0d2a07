// The whole content of a file the directory opened.
#pragma once

#include <cstddef>
#include <string>

#include "files/directory.h"

namespace ofstats::testing {

// Reads `file` to its end in small pieces, so that several reads are needed.
inline std::string Content(InputFile& file) {
  std::string text;
  char buffer[7];
  while (size_t got = file.Read(buffer, sizeof buffer)) text.append(buffer, got);
  return text;
}

}  // namespace ofstats::testing
