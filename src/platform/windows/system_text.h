// Text at the edge of the Windows API: the API takes and gives UTF-16, the
// program holds UTF-8 paths and console text and code page 437 messages.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace ofstats {

// The UTF-16 text of UTF-8 bytes. A byte that is not part of a valid UTF-8
// sequence becomes U+FFFD, so that a console shows where it stood.
std::wstring WideFromUtf8(std::string_view utf8);

// The UTF-8 bytes of UTF-16 text; a lone surrogate becomes U+FFFD.
std::string Utf8FromWide(std::wstring_view wide);

// The system's words for an error code, in code page 437 (English when the
// system has them, otherwise in the user's language), without the closing
// full stop: "Access is denied". A code without words gives "error N".
std::string SystemErrorText(DWORD code);

}  // namespace ofstats
