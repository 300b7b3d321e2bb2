/*
 * Converts single characters between Windows-1252 bytes and Unicode: a byte outside 0x80-0x9F, or
 * one whose table entry is 0, keeps its own value, and the way back searches the same table.
 */
#include "com/code_page.h"

#include <array>
#include <cstddef>

namespace com {
namespace {

// 0x80-0x9F; 0 where the code page defines no character.
constexpr std::array<char32_t, 32> high_block = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

}  // namespace

char32_t unicode_of_1252(unsigned char byte) {
  if (byte >= 0x80 && byte <= 0x9F && high_block[byte - 0x80] != 0) return high_block[byte - 0x80];
  return byte;
}

char byte_of_unicode(char32_t character) {
  // U+0080 fails this test because byte 0x80 stands for U+20AC, and ends as '?'; U+0081 passes,
  // since its table entry is 0.
  if (character <= 0xFF && unicode_of_1252(static_cast<unsigned char>(character)) == character)
    return static_cast<char>(character);
  for (std::size_t index = 0; index < high_block.size(); ++index) {
    if (high_block[index] == character) return static_cast<char>(0x80 + index);
  }
  return '?';
}

}  // namespace com
