/*
 * Changes the case of single bytes in Windows code page 1252 and compares texts by their
 * lower-case forms, independent of the locale.
 */
#include "text_case.h"

namespace com {

char upper_1252(char c) {
  unsigned char u = static_cast<unsigned char>(c);
  if (u >= 'a' && u <= 'z') return static_cast<char>(u - 32);
  // Accented letters lie 32 apart, as 0xE9 and 0xC9 do; 0xF7 and 0xD7 are the division and
  // multiplication signs, not a pair.
  if (u >= 0xE0 && u <= 0xFE && u != 0xF7) return static_cast<char>(u - 32);
  if (u == 0x9A || u == 0x9C || u == 0x9E) return static_cast<char>(u - 16);
  if (u == 0xFF) return static_cast<char>(0x9F);
  return c;
}

char lower_1252(char c) {
  unsigned char u = static_cast<unsigned char>(c);
  if (u >= 'A' && u <= 'Z') return static_cast<char>(u + 32);
  if (u >= 0xC0 && u <= 0xDE && u != 0xD7) return static_cast<char>(u + 32);
  if (u == 0x8A || u == 0x8C || u == 0x8E) return static_cast<char>(u + 16);
  if (u == 0x9F) return static_cast<char>(0xFF);
  return c;
}

bool same_text_1252(std::string_view a, std::string_view b) {
  // Each character is one byte and keeps its length, so texts of different sizes cannot match.
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i] && lower_1252(a[i]) != lower_1252(b[i])) return false;
  }
  return true;
}

}  // namespace com
