// A fixed-width cell with its text in the middle.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace ofstats {

// `text` padded with blanks to `width` characters, half of the blanks before
// it (the smaller half when they are odd) and the rest after it; a text of
// `width` characters or more is returned as it is.
std::string CenteredCell(std::string_view text, size_t width);

}  // namespace ofstats
