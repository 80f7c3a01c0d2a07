#include "ranking/name_tail_filter.h"

#include <algorithm>
#include <bit>
#include <iterator>

namespace ofstats {

namespace {

constexpr size_t kFilterBits = size_t{1} << 16;
// The column tested lies among the last bytes of the names.
constexpr size_t kLongestColumn = 32;

// The eight bytes that end a text anywhere in memory, as one load of them
// gives them; bytes before its start read as 0.
uint64_t TailOf(std::string_view text) {
  char bytes[8] = {};
  const size_t kept = text.size() < 8 ? text.size() : 8;
  std::memcpy(bytes + 8 - kept, text.data() + text.size() - kept, kept);
  uint64_t tail;
  std::memcpy(&tail, bytes, 8);
  return tail;
}

// The mask of a tail's last `width` bytes (0 to 8).
uint64_t TailMask(size_t width) {
  if (width == 0) return 0;
  const size_t dropped = 8 * (8 - width);
  return std::endian::native == std::endian::little ? ~uint64_t{0} << dropped
                                                    : ~uint64_t{0} >> dropped;
}

}  // namespace

NameTailFilter::NameTailFilter(std::span<const std::string> names) : bits_(kFilterBits / 64) {
  for (const std::string& name : names) {
    if (name.size() > longest_) longest_ = name.size();
    if (name.size() < shortest_) shortest_ = name.size();
  }
  mask_ = TailMask(shortest_);
  lengths_.assign(longest_ / 64 + 1, 0);
  for (const std::string& name : names) {
    const size_t h = Hash(TailOf(name), mask_);
    bits_[h / 64] |= uint64_t{1} << (h % 64);
    lengths_[name.size() / 64] |= uint64_t{1} << (name.size() % 64);
  }
  ChooseColumn(names);
}

void NameTailFilter::ChooseColumn(std::span<const std::string> names) {
  // Every name reaches this many bytes back from its end. Without names, or
  // with an empty one, every text passes.
  size_t reach = names.empty() ? 0 : std::string::npos;
  for (const std::string& name : names) reach = std::min(reach, name.size());
  size_t fewest = 257;
  for (size_t column = 0; column < std::min<size_t>(reach, kLongestColumn); ++column) {
    uint64_t bytes[4] = {};
    for (const std::string& name : names) {
      const auto byte = static_cast<unsigned char>(name[name.size() - 1 - column]);
      bytes[byte / 64] |= uint64_t{1} << (byte % 64);
    }
    size_t kinds = 0;
    for (uint64_t word : bytes) kinds += static_cast<size_t>(std::popcount(word));
    if (kinds >= fewest) continue;
    fewest = kinds;
    column_ = column;
    std::copy(std::begin(bytes), std::end(bytes), columnBytes_);
  }
}

bool NameTailFilter::MayBe(std::string_view text) const {
  if (text.size() > longest_ || text.size() < shortest_) return false;
  const size_t h = Hash(TailOf(text), mask_);
  return ((bits_[h / 64] >> (h % 64)) & 1) != 0;
}

}  // namespace ofstats
