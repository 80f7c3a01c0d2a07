// A history's identity: a random UUID (version 4, RFC 9562).
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace ofstats {

// The UUID that 16 random bytes make, its version and variant bits set, in
// lower-case hexadecimal: "xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx" (y one of
// 8, 9, a, b).
std::string RandomUuidText(std::array<uint8_t, 16> bytes);

}  // namespace ofstats
