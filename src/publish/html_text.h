// Text for the web page.
#pragma once

#include <string>
#include <string_view>

#include "publish/text_room.h"

namespace ofstats {

// The UTF-8 text HTML-escaped (& < > " '), so that nothing from a game file
// or the winners file can be markup, in an element or an attribute.
std::string Escaped(std::string_view utf8);

// The same appended to `out`.
void AppendEscaped(std::string& out, std::string_view utf8);

// The same put into `out`.
void PutEscaped(TextRoom& out, std::string_view utf8);

}  // namespace ofstats
