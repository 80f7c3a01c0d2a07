#include "platform/board_system.h"

#include <errno.h>
#include <limits.h>
#include <sys/random.h>
#include <unistd.h>

#include <cstring>
#include <vector>

namespace ofstats {

bool SystemRandomBytes(std::array<uint8_t, 16>& bytes, std::string& why) {
  size_t got = 0;
  while (got < bytes.size()) {
    const ssize_t read = getrandom(bytes.data() + got, bytes.size() - got, 0);
    if (read < 0) {
      if (errno == EINTR) continue;
      why = std::strerror(errno);
      return false;
    }
    got += static_cast<size_t>(read);
  }
  return true;
}

std::string CurrentDirectoryPath(std::string& why) {
  std::vector<char> path(PATH_MAX);
  for (;;) {
    if (getcwd(path.data(), path.size()) != nullptr) return path.data();
    if (errno != ERANGE || path.size() > (1u << 20)) {
      why = std::strerror(errno);
      return {};
    }
    path.resize(path.size() * 2);
  }
}

}  // namespace ofstats
