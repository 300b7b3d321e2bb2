/*
 * Converts between the text of a settings value and its type and data. decode_value picks a parser
 * by prefix, and dword_text, binary_text and raw_text write the forms those parsers accept. A text
 * that fits no typed form is kept as a string, so decoding reports no errors.
 */
#include "settings_values.h"

#include <cstdio>

namespace settings {
namespace {

constexpr std::string_view dword_prefix = "dword:";
constexpr std::string_view binary_prefix = "hex:";
constexpr std::string_view raw_prefix = "hex(";

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Exactly eight digits are required, so the number cannot overflow 32 bits: "0000001e" gives 30,
// while "1e" is refused.
std::optional<uint32_t> parse_dword(std::string_view digits) {
  if (digits.size() != 8) return std::nullopt;
  uint32_t number = 0;
  for (char c : digits) {
    int digit = hex_digit(c);
    if (digit < 0) return std::nullopt;
    number = number * 16 + static_cast<uint32_t>(digit);
  }
  return number;
}

// "01,ff": two hex digits a byte, separated by ","; "" is no bytes.
std::optional<std::vector<uint8_t>> parse_bytes(std::string_view text) {
  std::vector<uint8_t> bytes;
  if (text.empty()) return bytes;
  // Each step covers two digits and a comma. For "01,ff", at 0 gives 1, at 3 gives 255, and 3 + 2
  // equals the size, which ends the list. "01," fails because no digits follow its comma.
  for (size_t at = 0;; at += 3) {
    if (at + 2 > text.size()) return std::nullopt;
    int high = hex_digit(text[at]), low = hex_digit(text[at + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    bytes.push_back(static_cast<uint8_t>(high * 16 + low));
    if (at + 2 == text.size()) return bytes;
    if (text[at + 2] != ',') return std::nullopt;
  }
}

std::string byte_list(const std::vector<uint8_t> &bytes) {
  std::string text;
  char digits[3];
  for (size_t i = 0; i < bytes.size(); ++i) {
    std::snprintf(digits, sizeof digits, "%02x", bytes[i]);
    text += (i > 0 ? "," : "") + std::string(digits);
  }
  return text;
}

// "hex(4):5c,00": the registry type in hex digits, then the bytes.
bool parse_raw(std::string_view text, Value &value) {
  size_t close = text.find("):");
  // One to eight digits before "):" keep the type within 32 bits.
  if (close == std::string_view::npos || close == 0 || close > 8) return false;
  uint32_t type = 0;
  for (char c : text.substr(0, close)) {
    int digit = hex_digit(c);
    if (digit < 0) return false;
    type = type * 16 + static_cast<uint32_t>(digit);
  }
  // The bytes are parsed before value is touched, so a failure leaves it the string it was.
  std::optional<std::vector<uint8_t>> bytes = parse_bytes(text.substr(close + 2));
  if (!bytes) return false;
  value.type = ValueType::raw;
  value.registry_type = type;
  value.bytes = std::move(*bytes);
  return true;
}

}  // namespace

std::string dword_text(uint32_t number) {
  // Eight digits and the terminating null.
  char digits[9];
  std::snprintf(digits, sizeof digits, "%08x", number);
  return std::string(dword_prefix) + digits;
}

std::string binary_text(const std::vector<uint8_t> &bytes) { return std::string(binary_prefix) + byte_list(bytes); }

std::string raw_text(uint32_t registry_type, const std::vector<uint8_t> &bytes) {
  char type[16];
  std::snprintf(type, sizeof type, "%x", registry_type);
  return std::string(raw_prefix) + type + "):" + byte_list(bytes);
}

Value decode_value(std::string_view text, bool quoted) {
  Value value;
  // The text is kept for typed values too, and is the whole result when the parse below fails.
  value.text = std::string(text);
  if (quoted) return value;
  if (text.starts_with(dword_prefix)) {
    if (std::optional<uint32_t> number = parse_dword(text.substr(dword_prefix.size()))) {
      value.type = ValueType::dword;
      value.number = *number;
    }
  } else if (text.starts_with(binary_prefix)) {
    if (std::optional<std::vector<uint8_t>> bytes = parse_bytes(text.substr(binary_prefix.size()))) {
      value.type = ValueType::binary;
      value.bytes = std::move(*bytes);
    }
  } else if (text.starts_with(raw_prefix)) {
    // The result can be ignored because a refused text leaves value a string.
    parse_raw(text.substr(raw_prefix.size()), value);
  }
  return value;
}

// True for a string such as "dword:0000001e", which has to stand in quotes to be read back as a
// string.
bool reads_as_typed(std::string_view text) { return decode_value(text, false).type != ValueType::string; }

}  // namespace settings
