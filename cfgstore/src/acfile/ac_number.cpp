/*
 * Turns the text of one token into a 32-bit integer, taking the base from the prefix and checking
 * each digit against it.
 */
#include "acfile/ac_number.h"

#include <cctype>

namespace {

// Letters go on to 35 for z, so a letter that is no digit of the base fails the comparison with
// it.
int digit_value(unsigned char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'z') return c - 'a' + 10;
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  return -1;
}

bool ends_number(const unsigned char* at) {
  return *at == '\0' || *at == '\t' || *at == '\n' || *at == '\r';
}

}  // namespace

bool ac_number(const char* text, int32_t* value) {
  if (text == nullptr) return false;
  const auto* at = reinterpret_cast<const unsigned char*>(text);
  bool negative = *at == '-';
  if (negative) ++at;
  // A sign or prefix needs a decimal digit first, so "-x1" fails.
  if (digit_value(*at) < 0 || digit_value(*at) > 9) return false;
  uint32_t base = 10;
  if (at[0] == '0') {
    switch (std::tolower(at[1])) {
      case 'b': base = 2; at += 2; break;
      case 'd':
      case 'n': base = 10; at += 2; break;
      case 'o': base = 8; at += 2; break;
      case 'x': base = 16; at += 2; break;
      // Only the zero is skipped: "017" gives 15, "09" fails and "0" gives 0.
      default: base = 8; ++at; break;
    }
  }
  uint32_t result = 0;
  for (; !ends_number(at); ++at) {
    int digit = digit_value(*at);
    if (digit >= 0) {
      if (static_cast<uint32_t>(digit) >= base) return false;
      result = result * base + static_cast<uint32_t>(digit);
      continue;
    }
    if (*at > 127 || !std::isspace(at[1])) return false;
    break;
  }
  *value = static_cast<int32_t>(negative ? 0u - result : result);
  return true;
}
