// Windows-1252, the code page of the system's texts, and Unicode: Latin-1 except for 0x80-0x9F,
// where the code page has characters of its own and leaves five bytes undefined.
#pragma once

#include <cstdint>

namespace com {

// The character a byte stands for; an undefined byte stands for the control character of its
// number, so that every byte comes back unchanged.
char32_t unicode_of_1252(unsigned char byte);
// The byte of a character: '?' for one the code page lacks.
char byte_of_unicode(char32_t character);

}  // namespace com
