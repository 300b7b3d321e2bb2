// The models' Windows-1252 bytes and Qt's UTF-16 text.
#include "text_1252.h"

#include "com/code_page.h"

namespace forms::qt {

QString from_1252(std::string_view bytes) {
  QString text;
  text.reserve(static_cast<qsizetype>(bytes.size()));
  for (char byte : bytes) {
    // The cast to unsigned char keeps bytes from 0x80 up from turning negative. One byte gives one
    // UTF-16 unit.
    text.append(QChar(static_cast<char16_t>(com::unicode_of_1252(static_cast<unsigned char>(byte)))));
  }
  return text;
}

std::string to_1252(const QString &text) {
  std::string bytes;
  bytes.reserve(static_cast<size_t>(text.size()));
  // Works by UTF-16 unit, so a character stored as a surrogate pair gives two bytes.
  for (QChar c : text) bytes.push_back(com::byte_of_unicode(c.unicode()));
  return bytes;
}

}  // namespace forms::qt
