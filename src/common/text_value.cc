#include "common/text_value.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cstdint>
#include <limits>
#include <string>
#include <system_error>

#include "common/round_to_float.h"

namespace ofstats {

namespace {

bool IsSkippedInValue(char c) { return c == ' ' || c == '\t' || c == '\n'; }
bool IsValueDigit(char c) { return c >= '0' && c <= '9'; }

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
    while (pos_ < text_.size() && IsSkippedInValue(text_[pos_])) ++pos_;
  }
  std::string_view text_;
  size_t pos_ = 0;
};

void AppendDigits(Cursor& cursor, std::string& out) {
  while (IsValueDigit(cursor.Peek())) {
    out.push_back(cursor.Peek());
    cursor.Advance();
  }
}

// The double nearest the decimal text `number` (an optional sign, digits
// with an optional point and fraction, an optional exponent "e..."), ties to
// even; an infinity beyond the double range and a zero below it, with the
// text's sign. std::from_chars rounds correctly and stays fast on texts of
// millions of digits, where some C libraries' strtod take hours.
double DecimalToDouble(std::string_view number) {
  const bool negative = !number.empty() && number[0] == '-';
  if (!number.empty() && (number[0] == '-' || number[0] == '+')) number.remove_prefix(1);
  double value = 0;
  const std::from_chars_result result = std::from_chars(
      number.data(), number.data() + number.size(), value, std::chars_format::general);
  if (result.ec == std::errc::result_out_of_range) {
    // Beyond the double range one way or the other: the place of the first
    // digit that is not 0, moved by the exponent, tells which.
    const size_t exponentMark = number.find('e');
    const std::string_view mantissa = number.substr(0, exponentMark);
    const size_t point = std::min(mantissa.find('.'), mantissa.size());
    const size_t firstDigit = mantissa.find_first_not_of("0.");
    long long place = firstDigit < point ? static_cast<long long>(point - firstDigit)
                                         : -static_cast<long long>(firstDigit - point - 1);
    long long exponent = 0;
    if (exponentMark != std::string_view::npos) {
      std::string_view digits = number.substr(exponentMark + 1);
      const bool down = !digits.empty() && digits[0] == '-';
      if (!digits.empty() && (digits[0] == '-' || digits[0] == '+')) digits.remove_prefix(1);
      for (char c : digits) exponent = std::min(exponent * 10 + (c - '0'), 1'000'000'000'000LL);
      if (down) exponent = -exponent;
    }
    value = place + exponent >= 1 ? std::numeric_limits<double>::infinity() : 0.0;
  }
  return negative ? -value : value;
}

// Whether a quotient of two doubles is rounded once, to double precision
// (not held in a wider format first).
#if defined(FLT_EVAL_METHOD) && FLT_EVAL_METHOD == 0
constexpr bool kExactQuotients = true;
#else
constexpr bool kExactQuotients = false;
#endif

// The powers of ten that a double holds exactly.
constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

// The value of the common short texts at once: blanks, tabs and line feeds
// before an optional sign, then up to 15 digits with an optional point among
// or around them, ending the text or followed by a character that cannot
// continue the number. The digits as a whole number and the power of ten of
// the fraction are both exact in double precision, so a single correctly
// rounded division (none for a whole number) gives the double nearest the
// text, as the full conversion does. False for any other text.
bool ShortTextValue(std::string_view text, double& value) {
  size_t i = 0;
  const size_t length = text.size();
  while (i < length && IsSkippedInValue(text[i])) ++i;
  bool negative = false;
  if (i < length && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  std::uint64_t digits = 0;
  size_t count = 0;
  size_t fraction = 0;
  bool point = false;
  for (; i < length; ++i) {
    const char c = text[i];
    if (IsValueDigit(c)) {
      if (++count > 15) return false;
      digits = digits * 10 + static_cast<std::uint64_t>(c - '0');
      if (point) ++fraction;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (count == 0) return false;
  if (i < length) {
    const char c = text[i];
    if (IsSkippedInValue(c) || c == '.' || c == 'E' || c == 'e' || c == 'D' || c == 'd')
      return false;
  }
  if (fraction != 0 && !kExactQuotients) return false;
  double magnitude = static_cast<double>(digits);
  if (fraction != 0) magnitude = magnitude / kPowersOfTen[fraction];
  value = negative ? -magnitude : magnitude;
  return true;
}

}  // namespace

double TextValueDouble(std::string_view text) {
  double value;
  if (ShortTextValue(text, value)) return value;
  return TextValueDoubleByFullConversion(text);
}

double TextValueDoubleByFullConversion(std::string_view text) {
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
  return DecimalToDouble(number);
}

float TextValue(std::string_view text) { return RoundToFloat(TextValueDouble(text)); }

}  // namespace ofstats
