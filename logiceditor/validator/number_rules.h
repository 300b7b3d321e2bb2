// What a number's text must be where the grammar needs its value: array sizes and constants.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace rxi {

// An integer in the 16-bit range without a long suffix: decimal digits, or after the prefix 0x
// hexadecimal, 0b binary, 0d decimal; a leading 0 before further digits means octal.
std::optional<uint16_t> ArraySize(std::string_view text);

// 0 for a valid constant: an integer as for array sizes (here also with L or l and beyond 16 bits)
// or a real (digits, a fraction, an exponent). Otherwise the first character that breaks the
// integer reading decides: a digit of "0123456789ABCDEF" that is no digit of the base gives 62012,
// any other character (or no digits at all) 62013.
int32_t CheckConstantText(std::string_view text);

}  // namespace rxi
