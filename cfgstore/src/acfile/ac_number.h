// The number rule of definition files: the NUMBER tokens of .ac files and the ids of key
// files.
#pragma once

#include <cstdint>

// Converts text by the rule: an optional '-', then "0b" binary, "0d" or "0n" decimal, "0o"
// octal, "0x" hexadecimal, another leading '0' octal, else decimal. The number ends at the
// end of the text, a tab, a line feed or a carriage return, or at any other non-alphanumeric
// character that white space follows. True with *value set; false when text is no number.
// Values wrap around at 32 bits.
bool ac_number(const char* text, int32_t* value);
