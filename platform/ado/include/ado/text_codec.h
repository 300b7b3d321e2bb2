// Texts of the system are Windows-1252 bytes; the database keeps them as UTF-8, so that other
// tools read the characters they mean.
#pragma once

#include <string>
#include <string_view>

namespace ado {

// Every byte becomes its character; the five bytes that Windows-1252 leaves undefined become
// the control characters of the same number (U+0081, U+008D, U+008F, U+0090, U+009D), so every
// byte value comes back unchanged. NUL bytes are kept.
std::string Utf8FromWindows1252(std::string_view bytes);

// The reverse: a character that Windows-1252 cannot show, or a byte that is no part of a
// well-formed UTF-8 sequence, reads as '?'.
std::string Windows1252FromUtf8(std::string_view utf8);

}  // namespace ado
