// One JSON document written straight into a string, value by value, laid
// out as the JSON library's dump(indent) lays out the same document (so
// that a document written here and one built as a tree and dumped are the
// same bytes), with the library's escaping of texts and its digits of
// numbers, and no document built on the way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ofstats {

// Appends `text` as a JSON string, quoted and escaped as the JSON library
// escapes it (UTF-8 kept as it is). Invalid UTF-8 stops with the library's
// error, or with `replaceInvalid` becomes U+FFFD as the library writes it.
void AppendJsonText(std::string& out, std::string_view text, bool replaceInvalid = false);

// Appends a number of the records as JsonNumber(value) dumps:
// whole values as integers, others as the double nearest their
// NumberText, no finite value as null.
void AppendJsonNumber(std::string& out, float value);

// The most bytes AppendJsonNumber appends.
inline constexpr size_t kLongestJsonNumber = 32;

// Writes what AppendJsonNumber appends at `at`, which has room for
// kLongestJsonNumber bytes; returns where it ends.
char* WriteJsonNumber(char* at, float value);

// Appends a whole number in the digits the JSON library writes.
void AppendJsonWhole(std::string& out, int64_t value);

class JsonWriter {
 public:
  // Writes into `out` (appending): with `indent` >= 0 as dump(indent) lays
  // out a document (a member or entry a line, `indent` blanks a level),
  // with -1 compact as dump() does. `replaceInvalid` as in AppendJsonText.
  JsonWriter(std::string& out, int indent, bool replaceInvalid = false);

  // A list or an object begun and ended; every Begin has its End.
  void BeginObject();
  void EndObject();
  void BeginArray();
  void EndArray();
  // The key of the next member of the object being written.
  void Key(std::string_view key);

  void Text(std::string_view text);
  void OptionalText(const std::optional<std::string>& text);
  void Number(float value);  // as AppendJsonNumber
  void Whole(int64_t value);
  void OptionalWhole(const std::optional<int>& value);
  // A whole number where the records keep 0 for none: null for 0.
  void WholeOrNull(int64_t value);
  void Flag(bool flag);
  void Null();
  // A value already written as JSON text (a number the library dumped).
  void Raw(std::string_view json);

  // The string written into.
  std::string& Out() { return out_; }

 private:
  void Open(char bracket);
  void Close(char bracket);
  // Before a value: the comma and the line of an entry of a list; nothing
  // after a key.
  void BeforeValue();
  // The compact form's BeforeValue, which writes no line: counts the value
  // as an entry and tells whether a comma goes before it.
  bool CompactEntry();
  void NewLine(size_t depth);

  std::string& out_;
  int indent_;
  bool replaceInvalid_;
  bool afterKey_ = false;
  // For each list or object open, how many entries it has so far.
  std::vector<size_t> counts_;
};

}  // namespace ofstats
