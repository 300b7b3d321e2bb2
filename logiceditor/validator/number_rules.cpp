/*
 * Judges the text of a number, either as an array size or as a constant. ReadInteger picks the
 * base from the prefix and hands back the value, whether digits were seen and where reading broke
 * off. ArraySize and CheckConstantText each apply their own limits to that reading, and the latter
 * falls back on IsReal.
 */
#include "number_rules.h"

#include <algorithm>

namespace rxi {

namespace {

constexpr uint32_t kValueCap = 0x10000;  // any larger value is out of the 16-bit range all the same

struct IntegerReading {
  size_t stop = std::string_view::npos;  // index of the first character that breaks the reading
  bool has_digits = false;
  uint32_t value = 0;                    // capped at kValueCap
};

int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

bool IsPrefix(std::string_view text, char lower) {
  return text.size() >= 2 && text[0] == '0' && (text[1] == lower || text[1] == lower - 'a' + 'A');
}

IntegerReading ReadInteger(std::string_view text, bool allow_long) {
  IntegerReading reading;
  uint32_t base = 10;
  size_t at = 0;
  if (IsPrefix(text, 'x')) {
    base = 16;
    at = 2;
  } else if (IsPrefix(text, 'b')) {
    base = 2;
    at = 2;
  } else if (IsPrefix(text, 'd')) {
    at = 2;
  } else if (text.size() > 1 && text[0] == '0') {
    // The leading zero is itself a digit, so "00" is complete, while "0x" alone has none.
    base = 8;
    at = 1;
    reading.has_digits = true;
  }
  for (; at < text.size(); ++at) {
    const char c = text[at];
    // A final L leaves stop unset, so "12L" counts as fully read.
    if (allow_long && (c == 'L' || c == 'l') && at + 1 == text.size()) break;
    const int digit = DigitValue(c);
    if (digit < 0 || static_cast<uint32_t>(digit) >= base) {
      reading.stop = at;
      break;
    }
    // Capping at every step keeps the product far below 32-bit overflow, and a capped value stays
    // capped.
    reading.value = std::min(reading.value * base + static_cast<uint32_t>(digit), kValueCap);
    reading.has_digits = true;
  }
  return reading;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsReal(std::string_view text) {
  size_t at = 0;
  size_t digits = 0;
  while (at < text.size() && IsDigit(text[at])) ++at, ++digits;
  if (at < text.size() && text[at] == '.') {
    ++at;
    while (at < text.size() && IsDigit(text[at])) ++at, ++digits;
  }
  // "5." and ".5" pass; "." fails.
  if (digits == 0) return false;
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    ++at;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
    const size_t exponent = at;
    while (at < text.size() && IsDigit(text[at])) ++at;
    if (at == exponent) return false;
  }
  return at == text.size();
}

}  // namespace

std::optional<uint16_t> ArraySize(std::string_view text) {
  const IntegerReading reading = ReadInteger(text, false);
  // 65535 passes, 65536 does not; zero is accepted.
  if (reading.stop != std::string_view::npos || !reading.has_digits || reading.value > 0xFFFF) return std::nullopt;
  return static_cast<uint16_t>(reading.value);
}

int32_t CheckConstantText(std::string_view text) {
  const IntegerReading reading = ReadInteger(text, true);
  if (reading.stop == std::string_view::npos && reading.has_digits) return 0;
  // Tried after the integer reading: "09.5" stops at the 9 as octal, yet is a real.
  if (IsReal(text)) return 0;
  // "0b12" stops at a digit too large for its base and gives 62012; "12z" gives 62013.
  if (reading.stop != std::string_view::npos && DigitValue(text[reading.stop]) >= 0) return 62012;
  return 62013;
}

}  // namespace rxi
