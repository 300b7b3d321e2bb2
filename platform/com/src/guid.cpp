/*
 * Writes a GUID as braced upper-case hex in stored byte order, with dashes before bytes 4, 6, 8
 * and 10.
 */
#include "com/guid.h"

namespace com {

std::string Guid::text() const {
  static constexpr char digits[] = "0123456789ABCDEF";
  std::string text = "{";
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
    text += digits[bytes[i] >> 4];
    text += digits[bytes[i] & 0xF];
  }
  return text + "}";
}

}  // namespace com
