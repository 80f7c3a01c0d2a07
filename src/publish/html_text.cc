#include "publish/html_text.h"

namespace ofstats {

namespace {

// The entity that stands for `c` in the page's texts; empty for a byte
// that stands for itself.
std::string_view EntityOf(char c) {
  switch (c) {
    case '&':
      return "&amp;";
    case '<':
      return "&lt;";
    case '>':
      return "&gt;";
    case '"':
      return "&quot;";
    case '\'':
      return "&#39;";
    default:
      return {};
  }
}

// Hands `put` the escaped text of `utf8` piece by piece, in order: each
// stretch of bytes that stand for themselves and each entity.
template <typename Put>
void EscapeEach(std::string_view utf8, Put&& put) {
  size_t start = 0;  // where the bytes not yet handed on begin
  for (size_t at = 0; at < utf8.size(); ++at) {
    const std::string_view entity = EntityOf(utf8[at]);
    if (entity.empty()) continue;
    put(utf8.substr(start, at - start));
    put(entity);
    start = at + 1;
  }
  put(utf8.substr(start));
}

}  // namespace

std::string Escaped(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  AppendEscaped(out, utf8);
  return out;
}

void AppendEscaped(std::string& out, std::string_view utf8) {
  const auto append = [&](std::string_view bytes) { out += bytes; };
  EscapeEach(utf8, append);
}

void PutEscaped(TextRoom& out, std::string_view utf8) {
  const auto put = [&](std::string_view bytes) { out.Put(bytes); };
  EscapeEach(utf8, put);
}

}  // namespace ofstats
