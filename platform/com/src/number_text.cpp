/*
 * Reads numbers from text as a Basic program writes them, and prints numbers and dates back. Both
 * parsers strip blanks in their own way and then share scan_number, which tries the & forms before
 * decimal and answers the characters used. parse_number demands that a valid number fills the
 * whole text, while parse_number_prefix is content with a start. The two formatters stand apart
 * from the parsers and keep no state.
 */
#include "number_text.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace com {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

int radix_digit(char c, int radix) {
  int digit = -1;
  if (c >= '0' && c <= '9') digit = c - '0';
  else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
  else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
  // Under radix 8 this turns away 8, 9 and the letters, so "&O18" stops after the 1.
  return digit < radix ? digit : -1;
}

// "&H" / "&O" numbers: up to 16 bits they are an Integer, up to 32 bits a Long, as Basic reads
// them, so "&HFFFF" is -1. Answers the characters used, 0 when text holds no such number.
size_t scan_radix(std::string_view text, double &value, NumberText &status) {
  if (text.size() < 2 || text[0] != '&') return 0;
  // Without a letter the number is octal: "&17" gives 15.
  int radix = 8;
  size_t at = 1;
  if (text[1] == 'h' || text[1] == 'H') radix = 16, at = 2;
  else if (text[1] == 'o' || text[1] == 'O') at = 2;
  uint64_t number = 0;
  size_t start = at;
  for (; at < text.size() && radix_digit(text[at], radix) >= 0; ++at) {
    number = number * static_cast<uint64_t>(radix) + static_cast<uint64_t>(radix_digit(text[at], radix));
    // Checked at each digit, so number never grows far enough to wrap its 64 bits.
    if (number > 0xFFFFFFFFu) {
      status = NumberText::overflow;
      return at + 1;
    }
  }
  if (at == start) return 0;
  // Hex goes by the count of digits and octal by value, so "&HFFFF" is -1 and "&H0FFFF" is 65535,
  // while "&O177777" and "&O0177777" are both -1.
  bool integer = radix == 16 ? at - start <= 4 : number <= 0xFFFF;
  value = integer ? static_cast<int16_t>(static_cast<uint16_t>(number))
                  : static_cast<int32_t>(static_cast<uint32_t>(number));
  status = NumberText::ok;
  return at;
}

// Decimal numbers; answers the characters used, 0 when text holds no digit where one must be.
size_t scan_decimal(std::string_view text, double &value, NumberText &status) {
  size_t at = 0;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
  size_t digits = 0;
  for (; at < text.size() && is_digit(text[at]); ++at) ++digits;
  if (at < text.size() && text[at] == '.') {
    ++at;
    for (; at < text.size() && is_digit(text[at]); ++at) ++digits;
  }
  if (digits == 0) return 0;
  size_t mantissa_end = at;
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E' || text[at] == 'd' || text[at] == 'D')) {
    size_t exponent = at + 1;
    if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-')) ++exponent;
    size_t exponent_digits = exponent;
    while (exponent < text.size() && is_digit(text[exponent])) ++exponent;
    // An exponent mark with no digits after it is left unread: "12E" uses two characters, which
    // parse_number refuses and parse_number_prefix takes as 12.
    if (exponent > exponent_digits) at = exponent;
  }
  std::string number(text.substr(0, at));
  // from_chars knows no D exponent, so "1D3" is handed over as "1e3".
  if (at > mantissa_end) number[mantissa_end] = 'e';
  // from_chars takes no leading plus sign either.
  const char *first = number.c_str() + (number[0] == '+' ? 1 : 0);
  auto [end, error] = std::from_chars(first, number.c_str() + number.size(), value);
  if (error == std::errc::result_out_of_range) {
    // from_chars says the same of a number too small to represent, which reads as about 0.
    value = std::strtod(number.c_str(), nullptr);
    // So "1E400" is an overflow and "1E-400" reads as 0.
    status = std::isinf(value) ? NumberText::overflow : NumberText::ok;
    return at;
  }
  status = error == std::errc() ? NumberText::ok : NumberText::none;
  return status == NumberText::ok ? static_cast<size_t>(end - number.c_str()) : 0;
}

size_t scan_number(std::string_view text, double &value, NumberText &status) {
  status = NumberText::none;
  size_t used = scan_radix(text, value, status);
  if (used == 0) used = scan_decimal(text, value, status);
  return used;
}

bool is_blank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

NumberText parse_number(std::string_view text, double &value) {
  while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
  NumberText status = NumberText::none;
  size_t used = scan_number(text, value, status);
  if (used == 0 || (status == NumberText::ok && used != text.size())) return NumberText::none;
  return status;
}

NumberText parse_number_prefix(std::string_view text, double &value) {
  std::string packed;
  for (char c : text) {
    if (c != ' ' && c != '\t' && c != '\n') packed += c;
  }
  NumberText status = NumberText::none;
  if (scan_number(packed, value, status) == 0) return NumberText::none;
  return status;
}

std::string format_number(double value, int digits) {
  // Negative zero also ends here; snprintf would print it as "-0".
  if (value == 0.0) return "0";
  char text[40];
  std::snprintf(text, sizeof text, "%.*G", digits, value);
  return text;
}

std::string format_date(double days) {
  double whole = std::floor(days);
  // Dates before the base count their time of day forwards from the day's start as well.
  double fraction = std::fabs(days - std::trunc(days));
  int64_t seconds = std::llround(fraction * 86400.0);
  if (seconds == 86400) seconds = 0;
  std::string text;
  // Truncating towards zero on both sides of the base keeps day and time apart: -1.25 is day -1 at
  // a quarter of a day, 12/29/1899 6:00:00 AM.
  int64_t day_number = static_cast<int64_t>(days < 0 ? std::ceil(days) : whole);
  if (day_number != 0) {
    // Days from 1899-12-30 to a civil date (Howard Hinnant's algorithm).
    int64_t z = day_number + 693899;
    int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    int64_t doe = z - era * 146097;
    int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Years here start in March, so a leap day falls at the end; mp 0 is March, and mp 10 and 11
    // are January and February of the next civil year.
    int64_t mp = (5 * doy + 2) / 153;
    int64_t day = doy - (153 * mp + 2) / 5 + 1;
    int64_t month = mp < 10 ? mp + 3 : mp - 9;
    int64_t year = yoe + era * 400 + (month <= 2 ? 1 : 0);
    text = std::to_string(month) + "/" + std::to_string(day) + "/" + std::to_string(year);
  }
  // Day 0 always gets its time, so 0 prints as "12:00:00 AM" and not as an empty text.
  if (seconds != 0 || day_number == 0) {
    int64_t hour = seconds / 3600;
    char time[32];
    std::snprintf(time, sizeof time, "%d:%02d:%02d %s", static_cast<int>(hour % 12 == 0 ? 12 : hour % 12),
                  static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60), hour < 12 ? "AM" : "PM");
    if (!text.empty()) text += ' ';
    text += time;
  }
  return text;
}

}  // namespace com
