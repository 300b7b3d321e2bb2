// Typed values in a settings file: a 32-bit number is written dword:0000001e, bytes hex:01,ff,
// bytes of another registry type hex(4):01,ff, anything else (and anything in double quotes) is
// a string.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "settings/settings.h"

namespace settings {

std::string dword_text(uint32_t number);
std::string binary_text(const std::vector<uint8_t> &bytes);
std::string raw_text(uint32_t registry_type, const std::vector<uint8_t> &bytes);
// The value a line holds, its quotes already taken off when quoted.
Value decode_value(std::string_view text, bool quoted);
// Whether a string would read as a typed value unless written in quotes.
bool reads_as_typed(std::string_view text);

}  // namespace settings
