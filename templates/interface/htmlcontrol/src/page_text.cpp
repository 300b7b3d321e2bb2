#include "page_text.h"

#include <array>

#include "character_references.h"
#include "com/code_page.h"

namespace htmlcontrol::detail {
namespace {

constexpr size_t longest_name = 8;  // "thetasym"

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_hex(char c) { return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool is_alnum(char c) { return is_digit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// A numeric reference names a character, except that 0x80-0x9F name the code page's own
// characters there, as browsers read them.
char byte_of_reference(uint32_t code_point) {
  if (code_point == 0) return '?';
  if (code_point >= 0x80 && code_point <= 0x9F) return static_cast<char>(code_point);
  return com::byte_of_unicode(code_point);
}

// The reference at raw[at] ('&'); on success appends its byte and moves at past it.
bool reference(std::string_view raw, size_t &at, std::string &out) {
  size_t from = at + 1;
  if (from < raw.size() && raw[from] == '#') {
    bool hex = from + 1 < raw.size() && (raw[from + 1] == 'x' || raw[from + 1] == 'X');
    size_t digits = from + (hex ? 2 : 1), end = digits;
    uint32_t code_point = 0;
    while (end < raw.size() && (hex ? is_hex(raw[end]) : is_digit(raw[end]))) {
      char c = raw[end++];
      uint32_t digit = is_digit(c) ? static_cast<uint32_t>(c - '0') : static_cast<uint32_t>((c | 0x20) - 'a' + 10);
      // Past the last character the value only has to stay out of range.
      if (code_point <= 0x10FFFF) code_point = code_point * (hex ? 16 : 10) + digit;
    }
    if (end == digits) return false;
    out.push_back(byte_of_reference(code_point));
    at = end < raw.size() && raw[end] == ';' ? end + 1 : end;
    return true;
  }
  size_t end = from;
  while (end < raw.size() && end - from <= longest_name && is_alnum(raw[end])) ++end;
  if (end >= raw.size() || raw[end] != ';') return false;
  std::optional<uint32_t> code_point = named_reference(raw.substr(from, end - from));
  if (!code_point) return false;
  out.push_back(com::byte_of_unicode(*code_point));
  at = end + 1;
  return true;
}

// The UTF-8 sequence at raw[at]; moves at past it (one byte when it is malformed).
uint32_t utf8_character(std::string_view raw, size_t &at) {
  auto lead = static_cast<unsigned char>(raw[at]);
  size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
  constexpr uint32_t malformed = 0xFFFD;
  if (length == 0 || at + length > raw.size()) {
    ++at;
    return malformed;
  }
  uint32_t code_point = length == 1 ? lead : lead & (0x7F >> length);
  for (size_t index = 1; index < length; ++index) {
    auto next = static_cast<unsigned char>(raw[at + index]);
    if ((next & 0xC0) != 0x80) {
      at += index;
      return malformed;
    }
    code_point = (code_point << 6) | (next & 0x3F);
  }
  at += length;
  constexpr std::array<uint32_t, 5> shortest = {0, 0, 0x80, 0x800, 0x10000};
  if (code_point < shortest[length] || code_point > 0x10FFFF || (code_point >= 0xD800 && code_point <= 0xDFFF))
    return malformed;
  return code_point;
}

}  // namespace

std::string decode(std::string_view raw, Encoding encoding) {
  std::string out;
  out.reserve(raw.size());
  size_t at = 0;
  while (at < raw.size()) {
    if (raw[at] == '&' && reference(raw, at, out)) continue;
    if (encoding == Encoding::utf8) {
      out.push_back(com::byte_of_unicode(utf8_character(raw, at)));
    } else {
      out.push_back(raw[at++]);
    }
  }
  return out;
}

}  // namespace htmlcontrol::detail
