#include "history/board_identity.h"

namespace ofstats {

std::string RandomUuidText(std::array<uint8_t, 16> bytes) {
  static constexpr char kHex[] = "0123456789abcdef";
  bytes[6] = static_cast<uint8_t>((bytes[6] & 0x0F) | 0x40);
  bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3F) | 0x80);
  std::string text;
  text.reserve(36);
  for (size_t at = 0; at < bytes.size(); ++at) {
    if (at == 4 || at == 6 || at == 8 || at == 10) text += '-';
    text += kHex[bytes[at] >> 4];
    text += kHex[bytes[at] & 0x0F];
  }
  return text;
}

}  // namespace ofstats
