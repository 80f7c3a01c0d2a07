#include "common/text_value.h"

#include <cstdlib>
#include <string>

#include "common/round_to_float.h"

namespace ofstats {

namespace {

bool IsSkipped(char c) { return c == ' ' || c == '\t' || c == '\n'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Walks the text, skipping blanks, tabs and line feeds wherever they stand.
class Cursor {
 public:
  explicit Cursor(std::string_view text) : text_(text) { Skip(); }
  bool AtEnd() const { return pos_ >= text_.size(); }
  char Peek() const { return AtEnd() ? '\0' : text_[pos_]; }
  void Advance() {
    ++pos_;
    Skip();
  }
  size_t Position() const { return pos_; }
  void Reset(size_t pos) { pos_ = pos; }

 private:
  void Skip() {
    while (pos_ < text_.size() && IsSkipped(text_[pos_])) ++pos_;
  }
  std::string_view text_;
  size_t pos_ = 0;
};

void AppendDigits(Cursor& cursor, std::string& out) {
  while (IsDigit(cursor.Peek())) {
    out.push_back(cursor.Peek());
    cursor.Advance();
  }
}

}  // namespace

double TextValueDouble(std::string_view text) {
  Cursor cursor(text);
  std::string number;
  if (cursor.Peek() == '+' || cursor.Peek() == '-') {
    number.push_back(cursor.Peek());
    cursor.Advance();
  }
  size_t digitsBefore = number.size();
  AppendDigits(cursor, number);
  bool hasDigits = number.size() > digitsBefore;
  if (cursor.Peek() == '.') {
    number.push_back('.');
    cursor.Advance();
    size_t fractionStart = number.size();
    AppendDigits(cursor, number);
    hasDigits = hasDigits || number.size() > fractionStart;
  }
  if (!hasDigits) return 0.0;
  char letter = cursor.Peek();
  if (letter == 'E' || letter == 'e' || letter == 'D' || letter == 'd') {
    size_t mark = cursor.Position();
    std::string exponent = "e";
    cursor.Advance();
    if (cursor.Peek() == '+' || cursor.Peek() == '-') {
      exponent.push_back(cursor.Peek());
      cursor.Advance();
    }
    size_t exponentDigits = exponent.size();
    AppendDigits(cursor, exponent);
    if (exponent.size() > exponentDigits) {
      number += exponent;
    } else {
      cursor.Reset(mark);
    }
  }
  // The program never changes the locale, so strtod reads "." as the decimal
  // point; it rounds correctly and gives infinities and zeros out of range.
  return std::strtod(number.c_str(), nullptr);
}

float TextValue(std::string_view text) { return RoundToFloat(TextValueDouble(text)); }

}  // namespace ofstats
