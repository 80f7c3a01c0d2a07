#include "publish/html_text.h"

namespace ofstats {

std::string Escaped(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  AppendEscaped(out, utf8);
  return out;
}

void AppendEscaped(std::string& out, std::string_view utf8) {
  size_t plain = 0;  // where the bytes not yet appended begin
  for (size_t at = 0; at < utf8.size(); ++at) {
    const char* entity = nullptr;
    switch (utf8[at]) {
      case '&':
        entity = "&amp;";
        break;
      case '<':
        entity = "&lt;";
        break;
      case '>':
        entity = "&gt;";
        break;
      case '"':
        entity = "&quot;";
        break;
      case '\'':
        entity = "&#39;";
        break;
      default:
        continue;
    }
    out.append(utf8, plain, at - plain);
    out += entity;
    plain = at + 1;
  }
  out.append(utf8, plain, utf8.size() - plain);
}

}  // namespace ofstats
