#include "facts/json_writer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>

#include "facts/run_facts_json.h"

namespace ofstats {

namespace {

// Whether the JSON library writes the byte as it is, alone: printable
// ASCII but the quote and the backslash. Any other byte (an escape, a
// control character, UTF-8 of more than one byte) leaves the whole text to
// the library.
bool Plain(unsigned char byte) {
  return byte >= 0x20 && byte < 0x7F && byte != '"' && byte != '\\';
}

bool AllPlain(std::string_view text) {
  for (const char c : text) {
    if (!Plain(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

// Room for `count` more bytes at the end of `out`, to be written over.
char* Grow(std::string& out, size_t count) {
  const size_t at = out.size();
  out.resize(at + count);
  return out.data() + at;
}

// Appends `before`, then `text` quoted (all plain), then `after`: one
// growth of the string for all of it (made on the stack first when short,
// which spares the string's filling of its room).
void AppendQuoted(std::string& out, std::string_view before, std::string_view text,
                  std::string_view after) {
  const size_t size = before.size() + text.size() + 2 + after.size();
  char shortRoom[128];
  char* const first = size <= sizeof shortRoom ? shortRoom : Grow(out, size);
  char* at = std::copy(before.begin(), before.end(), first);
  *at++ = '"';
  at = std::copy(text.begin(), text.end(), at);
  *at++ = '"';
  std::copy(after.begin(), after.end(), at);
  if (first == shortRoom) out.append(shortRoom, size);
}

void AppendEscapedText(std::string& out, std::string_view text, bool replaceInvalid) {
  out += Json(std::string(text))
             .dump(-1, ' ', false,
                   replaceInvalid ? Json::error_handler_t::replace : Json::error_handler_t::strict);
}

}  // namespace

void AppendJsonText(std::string& out, std::string_view text, bool replaceInvalid) {
  if (AllPlain(text)) return AppendQuoted(out, {}, text, {});
  AppendEscapedText(out, text, replaceInvalid);
}

void AppendJsonWhole(std::string& out, int64_t value) {
  char digits[24];
  const std::to_chars_result written = std::to_chars(digits, digits + sizeof digits, value);
  out.append(digits, static_cast<size_t>(written.ptr - digits));
}

char* WriteJsonNumber(char* at, float value) {
  char* const end = at + kLongestJsonNumber;
  // Most numbers of the records are whole and small: told at once.
  if (std::fabs(value) < 2147483648.0f) {
    const auto whole = static_cast<int32_t>(value);
    if (static_cast<float>(whole) == value) return std::to_chars(at, end, whole).ptr;
  }
  constexpr double kLargestExact = 9007199254740992.0;  // 2^53, as JsonNumber
  const double wide = value;
  if (std::isfinite(value) && std::trunc(wide) == wide && std::fabs(wide) <= kLargestExact) {
    return std::to_chars(at, end, static_cast<int64_t>(wide)).ptr;
  }
  const std::string digits = JsonNumber(value).dump();
  return std::copy_n(digits.data(), std::min(digits.size(), kLongestJsonNumber), at);
}

void AppendJsonNumber(std::string& out, float value) {
  char digits[kLongestJsonNumber];
  out.append(digits, static_cast<size_t>(WriteJsonNumber(digits, value) - digits));
}

JsonWriter::JsonWriter(std::string& out, int indent, bool replaceInvalid)
    : out_(out), indent_(indent), replaceInvalid_(replaceInvalid) {
  counts_.reserve(8);
}

void JsonWriter::NewLine(size_t depth) {
  if (indent_ < 0) return;
  out_ += '\n';
  out_.append(depth * static_cast<size_t>(indent_), ' ');
}

void JsonWriter::BeforeValue() {
  if (afterKey_) {
    afterKey_ = false;
    return;
  }
  if (counts_.empty()) return;
  if (counts_.back()++ > 0) out_ += ',';
  NewLine(counts_.size());
}

void JsonWriter::Open(char bracket) {
  BeforeValue();
  out_ += bracket;
  counts_.push_back(0);
}

void JsonWriter::Close(char bracket) {
  const size_t count = counts_.back();
  counts_.pop_back();
  if (count > 0) NewLine(counts_.size());
  out_ += bracket;
}

void JsonWriter::BeginObject() { Open('{'); }
void JsonWriter::EndObject() { Close('}'); }
void JsonWriter::BeginArray() { Open('['); }
void JsonWriter::EndArray() { Close(']'); }

void JsonWriter::Key(std::string_view key) {
  const std::string_view colon = indent_ < 0 ? ":" : ": ";
  // A compact member after the first: its comma, quoted key and colon
  // appended at once (the keys are the program's own, plain words).
  if (indent_ < 0 && !afterKey_ && !counts_.empty() && counts_.back() > 0 && AllPlain(key)) {
    ++counts_.back();
    AppendQuoted(out_, ",", key, colon);
  } else {
    BeforeValue();
    if (AllPlain(key)) {
      AppendQuoted(out_, {}, key, colon);
    } else {
      AppendEscapedText(out_, key, replaceInvalid_);
      out_ += colon;
    }
  }
  afterKey_ = true;
}

bool JsonWriter::CompactEntry() {
  if (afterKey_) {
    afterKey_ = false;
    return false;
  }
  return !counts_.empty() && counts_.back()++ > 0;
}

void JsonWriter::Text(std::string_view text) {
  if (indent_ < 0 && AllPlain(text)) {
    return AppendQuoted(out_, CompactEntry() ? "," : "", text, {});
  }
  BeforeValue();
  if (AllPlain(text)) return AppendQuoted(out_, {}, text, {});
  AppendEscapedText(out_, text, replaceInvalid_);
}

void JsonWriter::OptionalText(const std::optional<std::string>& text) {
  text ? Text(*text) : Null();
}

void JsonWriter::Number(float value) {
  if (indent_ >= 0) {
    BeforeValue();
    AppendJsonNumber(out_, value);
    return;
  }
  char room[1 + kLongestJsonNumber];
  char* at = room;
  if (CompactEntry()) *at++ = ',';
  out_.append(room, static_cast<size_t>(WriteJsonNumber(at, value) - room));
}

void JsonWriter::Whole(int64_t value) {
  if (indent_ >= 0) {
    BeforeValue();
    AppendJsonWhole(out_, value);
    return;
  }
  char room[1 + 20];
  char* at = room;
  if (CompactEntry()) *at++ = ',';
  out_.append(room, static_cast<size_t>(std::to_chars(at, room + sizeof room, value).ptr - room));
}

void JsonWriter::OptionalWhole(const std::optional<int>& value) { value ? Whole(*value) : Null(); }

void JsonWriter::WholeOrNull(int64_t value) { value == 0 ? Null() : Whole(value); }

void JsonWriter::Flag(bool flag) { Raw(flag ? "true" : "false"); }

void JsonWriter::Null() { Raw("null"); }

void JsonWriter::Raw(std::string_view json) {
  BeforeValue();
  out_ += json;
}

}  // namespace ofstats
