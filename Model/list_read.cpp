// List-directed reading of integers and reals: item splitting and number validation.
#include "Model/list_read.h"

#include <charconv>
#include <cstdint>
#include <system_error>

#include "Model/run_stop.h"

namespace kz {
namespace {

// A blank, a TAB or a carriage return (left by a record with DOS line ends).
bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }
bool is_separator(char c) { return is_blank(c) || c == ',' || c == '/'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Optional sign, then digits only; the value must fit a 4-byte signed integer.
bool parse_int(const std::string& s, int& out) {
  std::size_t i = 0;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  if (i == s.size()) return false;
  // Magnitude limit: 2147483647, or 2147483648 with a minus sign.
  const std::int64_t limit = negative ? 2147483648LL : 2147483647LL;
  std::int64_t v = 0;
  for (; i < s.size(); ++i) {
    if (!is_digit(s[i])) return false;
    v = v * 10 + (s[i] - '0');
    if (v > limit) return false;
  }
  out = static_cast<int>(negative ? -v : v);
  return true;
}

// Sign, digits with an optional point, optional exponent ("E+3", "d-3", or a signed
// exponent without its letter, "1.0+3"). The validated pieces are rebuilt as a plain
// "C" form and converted with correct rounding to the nearest float.
bool parse_real(const std::string& s, float& out) {
  std::size_t i = 0;
  const std::size_t n = s.size();
  bool negative = false;
  if (i < n && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  std::size_t int_start = i;
  while (i < n && is_digit(s[i])) ++i;
  std::string int_digits = s.substr(int_start, i - int_start);
  std::string frac_digits;
  if (i < n && s[i] == '.') {
    std::size_t frac_start = ++i;
    while (i < n && is_digit(s[i])) ++i;
    frac_digits = s.substr(frac_start, i - frac_start);
  }
  if (int_digits.empty() && frac_digits.empty()) return false;

  bool exp_negative = false;
  std::string exp_digits = "0";
  if (i < n) {
    char c = s[i];
    if (c == 'e' || c == 'E' || c == 'd' || c == 'D') {
      ++i;
      if (i < n && (s[i] == '+' || s[i] == '-')) exp_negative = s[i++] == '-';
    } else if (c == '+' || c == '-') {
      exp_negative = c == '-';
      ++i;
    } else {
      return false;
    }
    std::size_t exp_start = i;
    while (i < n && is_digit(s[i])) ++i;
    if (i == exp_start) return false;
    exp_digits = s.substr(exp_start, i - exp_start);
  }
  if (i != n) return false;

  std::string clean;
  clean.reserve(int_digits.size() + frac_digits.size() + exp_digits.size() + 5);
  if (negative) clean += '-';
  clean += int_digits.empty() ? "0" : int_digits;
  clean += '.';
  clean += frac_digits;
  clean += 'e';
  if (exp_negative) clean += '-';
  clean += exp_digits;

  float v = 0.0f;
  auto res = std::from_chars(clean.data(), clean.data() + clean.size(), v,
                             std::chars_format::scientific);
  if (res.ec == std::errc::result_out_of_range) {
    // Too large or too small for a float. Decimal order of magnitude of the first
    // non-zero digit, with the exponent saturated, tells which.
    std::string digits = int_digits + frac_digits;
    std::size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos) first = digits.size();
    long long exp = 0;
    for (char c : exp_digits) {
      exp = exp * 10 + (c - '0');
      if (exp > 100000) break;
    }
    if (exp_negative) exp = -exp;
    long long order = static_cast<long long>(int_digits.size()) -
                      static_cast<long long>(first) - 1 + exp;
    if (order >= 0) return false;  // beyond the largest float: refuse, never infinity
    v = negative ? -0.0f : 0.0f;   // below the smallest denormal: rounds to zero
  } else if (res.ec != std::errc() || res.ptr != clean.data() + clean.size()) {
    return false;
  }
  out = v;
  return true;
}

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

}  // namespace

bool ListReader::next_item(std::string& item, bool& null_item) {
  item.clear();
  null_item = false;
  if (slashed_) {
    null_item = true;
    return true;
  }
  while (pos_ < text_.size() && is_blank(text_[pos_])) ++pos_;
  if (pos_ >= text_.size()) return false;
  char c = text_[pos_];
  if (c == '/') {
    slashed_ = true;
    null_item = true;
    return true;
  }
  if (c == ',') {  // nothing before this comma: a null item
    ++pos_;
    null_item = true;
    return true;
  }
  std::size_t start = pos_;
  while (pos_ < text_.size() && !is_separator(text_[pos_])) ++pos_;
  item = text_.substr(start, pos_ - start);
  // The separator after a value: blanks with at most one comma among them.
  while (pos_ < text_.size() && is_blank(text_[pos_])) ++pos_;
  if (pos_ < text_.size() && text_[pos_] == ',') ++pos_;
  return true;
}

ReadStatus ListReader::next_int(int& value) {
  std::string item;
  bool null_item = false;
  if (!next_item(item, null_item)) return ReadStatus::kEnd;
  if (null_item) return ReadStatus::kNull;
  return parse_int(item, value) ? ReadStatus::kOk : ReadStatus::kError;
}

ReadStatus ListReader::next_real(float& value) {
  std::string item;
  bool null_item = false;
  if (!next_item(item, null_item)) return ReadStatus::kEnd;
  if (null_item) return ReadStatus::kNull;
  return parse_real(item, value) ? ReadStatus::kOk : ReadStatus::kError;
}

ReadStatus read_int(const std::string& text, int& value) {
  ListReader reader(text);
  return reader.next_int(value);
}

ReadStatus read_real(const std::string& text, float& value) {
  ListReader reader(text);
  return reader.next_real(value);
}

void read_int_or_fail(const std::string& text, int& value) {
  ReadStatus st = read_int(text, value);
  if (st == ReadStatus::kEnd || st == ReadStatus::kError)
    throw RunTimeError("cannot read an integer from " + quoted(text));
}

void read_real_or_fail(const std::string& text, float& value) {
  ReadStatus st = read_real(text, value);
  if (st == ReadStatus::kEnd || st == ReadStatus::kError)
    throw RunTimeError("cannot read a real number from " + quoted(text));
}

}  // namespace kz
