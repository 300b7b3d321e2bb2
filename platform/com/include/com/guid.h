// Class and interface identifiers: 128-bit values written as "{8-4-4-4-12}" hexadecimal digits.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace com {

struct Guid {
  std::array<uint8_t, 16> bytes{};  // in the order the text shows them

  // The identifier a braced or bare text gives (any case); nothing for a malformed text.
  static constexpr std::optional<Guid> parse(std::string_view text) {
    if (text.size() == 38 && text.front() == '{' && text.back() == '}') text = text.substr(1, 36);
    if (text.size() != 36) return std::nullopt;
    Guid guid;
    size_t out = 0;
    for (size_t i = 0; i < 36;) {
      if (i == 8 || i == 13 || i == 18 || i == 23) {
        if (text[i++] != '-') return std::nullopt;
        continue;
      }
      int high = digit(text[i]), low = digit(text[i + 1]);
      if (high < 0 || low < 0) return std::nullopt;
      guid.bytes[out++] = static_cast<uint8_t>(high * 16 + low);
      i += 2;
    }
    return guid;
  }

  // For identifiers written in the source: a malformed text does not compile.
  static consteval Guid of(std::string_view text) { return parse(text).value(); }

  // "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", upper case, as the settings store keeps it.
  std::string text() const;

  friend constexpr bool operator==(const Guid &, const Guid &) = default;
  friend constexpr auto operator<=>(const Guid &, const Guid &) = default;

 private:
  static constexpr int digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }
};

}  // namespace com
