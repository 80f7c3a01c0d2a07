#include "publish/player_anchor.h"

#include <algorithm>

namespace ofstats {

namespace {

constexpr std::string_view kPrefix = "player-";
constexpr size_t kSlugLength = 32;
constexpr size_t kHashDigits = 8;

constexpr size_t kLongestAnchor = kPrefix.size() + kSlugLength + 1 + kHashDigits;

// Writes the name's slug (see PlayerAnchor) at `at`, which has room for
// kSlugLength bytes; gives where it ends.
char* PutSlug(char* at, std::string_view name) {
  char* const start = at;
  bool apart = false;
  for (char c : name) {
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    const bool digit = c >= '0' && c <= '9';
    if (!letter && !digit) {
      apart = at > start;
      continue;
    }
    const size_t length = static_cast<size_t>(at - start);
    if (apart) {
      if (length + 1 >= kSlugLength) break;
      *at++ = '-';
      apart = false;
    } else if (length >= kSlugLength) {
      break;
    }
    *at++ = letter && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  }
  return at;
}

// Writes `value` as 8 lower-case hex digits at `at`; gives where they end.
char* PutHexDigits(char* at, uint32_t value) {
  constexpr char kDigits[] = "0123456789abcdef";
  for (size_t i = kHashDigits; i-- > 0; value >>= 4) at[i] = kDigits[value & 0xF];
  return at + kHashDigits;
}

// The anchor of `name` whose FNV-1a hash is `hash`, made in one piece.
std::string AnchorOf(std::string_view name, uint32_t hash) {
  char text[kLongestAnchor];
  char* at = std::copy(kPrefix.begin(), kPrefix.end(), text);
  char* const slug = at;
  at = PutSlug(at, name);
  if (at > slug) *at++ = '-';
  at = PutHexDigits(at, hash);
  return std::string(text, at);
}

}  // namespace

uint32_t Fnv1a32(std::string_view bytes) {
  uint32_t hash = 0x811C9DC5u;
  for (char c : bytes) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x01000193u;
  }
  return hash;
}

std::string PlayerAnchor(std::string_view name) { return AnchorOf(name, Fnv1a32(name)); }

std::vector<std::string> PlayerAnchors(const std::vector<std::string_view>& names) {
  std::vector<std::string> anchors;
  anchors.reserve(names.size());
  std::vector<uint32_t> hashes;
  hashes.reserve(names.size());
  for (const std::string_view name : names) {
    hashes.push_back(Fnv1a32(name));
    anchors.push_back(AnchorOf(name, hashes.back()));
  }
  // The names in the order of their anchors (the hash first, which mostly
  // decides), those of one anchor in byte order: each after the first of
  // its anchor takes its place among them as a number.
  std::vector<size_t> order(names.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  const auto sameAnchor = [&](size_t a, size_t b) {
    return hashes[a] == hashes[b] && anchors[a] == anchors[b];
  };
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    if (hashes[a] != hashes[b]) return hashes[a] < hashes[b];
    if (anchors[a] != anchors[b]) return anchors[a] < anchors[b];
    return names[a] < names[b];
  });
  for (size_t first = 0; first < order.size();) {
    size_t end = first + 1;
    while (end < order.size() && sameAnchor(order[first], order[end])) ++end;
    // One name given twice keeps the place of its first.
    size_t place = 0;
    for (size_t at = first + 1; at < end; ++at) {
      if (names[order[at]] != names[order[at - 1]]) place = at - first;
      if (place > 0) anchors[order[at]] += "-" + std::to_string(place + 1);
    }
    first = end;
  }
  return anchors;
}

}  // namespace ofstats
