// Windows-1252: Latin-1 except for 0x80-0x9F, where the code page has its own characters.
#include "text_1252.h"

#include <array>

namespace forms::qt {
namespace {

// 0x80-0x9F; 0 where the code page defines no character (those bytes map to themselves).
constexpr std::array<char16_t, 32> high_block = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char16_t unicode_of(unsigned char byte) {
  if (byte >= 0x80 && byte <= 0x9F && high_block[byte - 0x80] != 0) return high_block[byte - 0x80];
  return byte;
}

}  // namespace

QString from_1252(std::string_view bytes) {
  QString text;
  text.reserve(static_cast<qsizetype>(bytes.size()));
  for (char byte : bytes) text.append(QChar(unicode_of(static_cast<unsigned char>(byte))));
  return text;
}

std::string to_1252(const QString &text) {
  std::string bytes;
  bytes.reserve(static_cast<size_t>(text.size()));
  for (QChar c : text) {
    char16_t unit = c.unicode();
    if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF) || (unit >= 0x80 && unit <= 0x9F && unicode_of(static_cast<unsigned char>(unit)) == unit)) {
      bytes.push_back(static_cast<char>(unit));
      continue;
    }
    char found = '?';
    for (size_t index = 0; index < high_block.size(); ++index) {
      if (high_block[index] == unit) found = static_cast<char>(0x80 + index);
    }
    bytes.push_back(found);
  }
  return bytes;
}

}  // namespace forms::qt
