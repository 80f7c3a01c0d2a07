/*
 * Compares names byte by byte, folding only a-z to A-Z and consulting no locale, and picks the one
 * listing entry that a name opens.
 */
#include "files/same_ignoring_case.h"

#include <cstddef>

namespace ofstats {

namespace {

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (Upper(a[i]) != Upper(b[i])) return false;
  }
  return true;
}

std::optional<size_t> ChooseEntry(std::span<const std::string> names, std::string_view upperName) {
  std::optional<size_t> chosen;
  for (size_t i = 0; i < names.size(); ++i) {
    if (names[i] == upperName) return i;
    // For "OF-STATS", a listing of "Of-Stats" and "OF-stats" gives the second, as 'F' sorts before
    // 'f'.
    if (SameIgnoringCase(names[i], upperName) && (!chosen || names[i] < names[*chosen])) chosen = i;
  }
  return chosen;
}

}  // namespace ofstats
