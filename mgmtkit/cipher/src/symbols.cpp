/*
 * Converts bytes to the cipher's text form and back, and folds ASCII letter case for keys and
 * comparisons. Both directions number the bits alike, from the lowest bit of the first byte, so
 * decoding restores what was encoded.
 */
#include <algorithm>

#include "alphabet.h"
#include "cipher/text_cipher.h"

namespace mgmtkit {
namespace {

bool is_separator(char c) { return c == ' ' || c == '\t' || std::string_view("-,.;:").find(c) != std::string_view::npos; }

bool is_white(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

// One byte 0xFF gives two symbols, of values 31 and 7: five bits, then the remaining three with
// zeros above them.
std::string EncodeSymbols(std::span<const uint8_t> bytes) {
  std::string text;
  const size_t bits = bytes.size() * 8;
  text.reserve((bits + 4) / 5);
  for (size_t first = 0; first < bits; first += 5) {
    unsigned value = 0;
    for (size_t bit = 0; bit < 5 && first + bit < bits; ++bit) {
      size_t at = first + bit;
      value |= static_cast<unsigned>((bytes[at / 8] >> (at % 8)) & 1u) << bit;
    }
    text += symbol_alphabet[value];
  }
  return text;
}

std::optional<Bytes> DecodeSymbols(std::string_view text) {
  std::string symbols;
  for (char c : text) {
    if (!is_separator(c)) symbols += c;
  }
  while (!symbols.empty() && is_white(symbols.back())) symbols.pop_back();
  // Must come before the size calculation, where size() - 1 would wrap for an empty text.
  if (symbols.empty()) return Bytes{};
  Bytes bytes(5 * (symbols.size() - 1) / 8 + 1, 0);
  for (size_t k = 0; k < symbols.size(); ++k) {
    int value = SymbolValue(upper(symbols[k]));
    if (value < 0) return std::nullopt;
    for (size_t bit = 0; bit < 5; ++bit) {
      size_t at = 5 * k + bit;
      // Padding bits past the last byte are dropped: two symbols carry 10 bits but make one byte,
      // so bits 8 and 9 are skipped.
      if (at / 8 < bytes.size() && ((value >> bit) & 1) != 0) bytes[at / 8] |= static_cast<uint8_t>(1u << (at % 8));
    }
  }
  return bytes;
}

std::string UpperCase(std::string_view text) {
  std::string result(text);
  std::transform(result.begin(), result.end(), result.begin(), upper);
  return result;
}

bool SameText(std::string_view a, std::string_view b) {
  // The sizes are compared first because std::equal reads as many characters of b as a has.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return upper(x) == upper(y); });
}

std::string UserKey(std::string_view user_name) { return UpperCase(user_name.substr(0, block_size)); }

}  // namespace mgmtkit
