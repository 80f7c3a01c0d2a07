// The anchors of the players' rows on the web page: an id that a link
// (page.html#player-...) can point at, the same from run to run for the
// same name.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ofstats {

// FNV-1a (32 bits) over the bytes of `bytes`.
uint32_t Fnv1a32(std::string_view bytes);

// "player-" then the name's slug (its ASCII letters lower-cased and its
// digits, every run of other bytes one hyphen, none at either end, at most
// 32 characters) and a hyphen, and the FNV-1a hash of the name's bytes as 8
// lower-case hex digits: "Sir Bob " gives "player-sir-bob-" and its hash.
// A name without a letter or digit gives "player-" and the hash alone. The
// name is the UTF-8 text the page shows; names that differ only in case or
// in a blank share the slug and differ in the hash.
std::string PlayerAnchor(std::string_view name);

// The anchor of each of `names` (distinct names, in the page's order), each
// id once on the page: should two names' anchors be the same (the slug and
// the hash alike), those names in byte order after the first take "-2",
// "-3", ... after it, so that the order of the page does not matter.
std::vector<std::string> PlayerAnchors(const std::vector<std::string_view>& names);

}  // namespace ofstats
