// What a history asks of the system when it starts: random bytes for its
// identity, and the game directory's full path.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace ofstats {

// Sixteen bytes from the system's random source (getrandom on Linux, the
// C library's rand_s on Windows). Returns false, with the system's reason
// in `why`, when the source fails.
bool SystemRandomBytes(std::array<uint8_t, 16>& bytes, std::string& why);

// The current directory's full path, as the system names it (UTF-8; on
// Windows the final path of the folder, in the letter case it has on
// disk). Empty, with the system's reason in `why`, when it cannot be told.
std::string CurrentDirectoryPath(std::string& why);

}  // namespace ofstats
