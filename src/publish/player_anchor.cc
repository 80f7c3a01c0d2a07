#include "publish/player_anchor.h"

#include <algorithm>
#include <map>

namespace ofstats {

namespace {

constexpr size_t kSlugLength = 32;

std::string Slug(std::string_view name) {
  std::string slug;
  bool apart = false;
  for (char c : name) {
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    const bool digit = c >= '0' && c <= '9';
    if (!letter && !digit) {
      apart = !slug.empty();
      continue;
    }
    if (apart) {
      if (slug.size() + 1 >= kSlugLength) break;
      slug += '-';
      apart = false;
    }
    if (slug.size() >= kSlugLength) break;
    slug += letter && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  }
  return slug;
}

std::string HexDigits(uint32_t value) {
  constexpr char kDigits[] = "0123456789abcdef";
  std::string text(8, '0');
  for (size_t i = text.size(); i-- > 0; value >>= 4) text[i] = kDigits[value & 0xF];
  return text;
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

std::string PlayerAnchor(std::string_view name) {
  const std::string slug = Slug(name);
  return "player-" + slug + (slug.empty() ? "" : "-") + HexDigits(Fnv1a32(name));
}

std::vector<std::string> PlayerAnchors(const std::vector<std::string>& names) {
  std::vector<std::string> anchors;
  anchors.reserve(names.size());
  // Each anchor's names in byte order, to number those after the first.
  std::map<std::string, std::vector<std::string_view>> sharing;
  for (const std::string& name : names) {
    anchors.push_back(PlayerAnchor(name));
    sharing[anchors.back()].push_back(name);
  }
  for (size_t i = 0; i < names.size(); ++i) {
    std::vector<std::string_view>& same = sharing[anchors[i]];
    if (same.size() < 2) continue;
    std::sort(same.begin(), same.end());
    const size_t place = static_cast<size_t>(
        std::find(same.begin(), same.end(), std::string_view(names[i])) - same.begin());
    if (place > 0) anchors[i] += "-" + std::to_string(place + 1);
  }
  return anchors;
}

}  // namespace ofstats
