#include "instance_numbers.h"

#include <cctype>
#include <charconv>
#include <cmath>

#include "com/basic.h"
#include "com/error.h"

namespace templatelib {
namespace {

bool is_digit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// The length of the sign, digits and one decimal point at the start of text, and whether a
// digit is among them; a second point ends it.
size_t number_length(std::string_view text, bool &digits) {
  size_t at = 0;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
  bool point = false;
  digits = false;
  for (; at < text.size(); ++at) {
    if (is_digit(text[at])) {
      digits = true;
    } else if (text[at] == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  return at;
}

// The number of a text number_length accepted, read the same whatever the locale; digits that
// overflow a double give infinity, which the rounding refuses.
double number_of(std::string_view text) {
  const bool negative = !text.empty() && text.front() == '-';
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) text.remove_prefix(1);
  double number = 0.0;
  const std::from_chars_result read = std::from_chars(text.data(), text.data() + text.size(), number);
  if (read.ec == std::errc::result_out_of_range) number = HUGE_VAL;
  return negative ? -number : number;
}

}  // namespace

double LeadingNumber(std::string_view text) {
  size_t start = 0;
  while (start < text.size() && (text[start] == ' ' || text[start] == '\t')) ++start;
  text.remove_prefix(start);
  bool digits = false;
  const size_t length = number_length(text, digits);
  return digits ? number_of(text.substr(0, length)) : 0.0;
}

std::optional<double> InstanceTextNumber(std::string_view text) {
  bool digits = false;
  if (number_length(text, digits) != text.size() || !digits) return std::nullopt;
  return number_of(text);
}

int32_t RoundedLong(double number) { return com::CLng(com::Variant(number)); }

int32_t CheckedLong(int64_t value) {
  if (value < INT32_MIN || value > INT32_MAX) com::raise(com::err::overflow);
  return static_cast<int32_t>(value);
}

}  // namespace templatelib
