// Comparing file names the way the game directory is searched.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace ofstats {

// Whether `a` and `b` are the same text when the letters a-z are taken as
// A-Z; every other byte must be equal.
bool SameIgnoringCase(std::string_view a, std::string_view b);

// The entry of a directory listing that the name `upperName` (upper case)
// opens: the entry of exactly that name when there is one, otherwise the
// first name in byte order that matches it in any letter case. Returns its
// index in `names`, or nothing when no name matches.
std::optional<size_t> ChooseEntry(std::span<const std::string> names, std::string_view upperName);

}  // namespace ofstats
