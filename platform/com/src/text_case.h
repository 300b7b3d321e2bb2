// Letter case in the Windows-1252 code page: ASCII letters, the accented letters of 0xC0-0xFE
// and the pairs 0x8A/0x9A, 0x8C/0x9C, 0x8E/0x9E and 0x9F/0xFF.
#pragma once

#include <string_view>

namespace com {

char upper_1252(char c);
char lower_1252(char c);
// Whether two texts are equal when letter case is ignored.
bool same_text_1252(std::string_view a, std::string_view b);

}  // namespace com
