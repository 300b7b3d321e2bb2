/*
 * Does the strict character and number work behind the settings text form. read_items cuts the
 * text at ";" and the first "=" and then unescapes both sides, while escape makes a name or value
 * fit between those marks. Malformed input gives nullopt and no partial result.
 */
#include "settings_text.h"

#include <charconv>

namespace objects::settings_text {
namespace {

constexpr char hex_digits[] = "0123456789ABCDEF";

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Rejects a "%" without two hex digits, rather than copying it as plain text.
std::optional<std::string> unescape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    if (i + 2 >= text.size()) return std::nullopt;
    const int high = hex_value(text[i + 1]), low = hex_value(text[i + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    out += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return out;
}

}  // namespace

std::string escape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    // The comparison uses the unsigned byte, so characters above 0x7F are not mistaken for control
    // characters and are kept as they are.
    if (byte < 0x20 || c == '%' || c == ';' || c == '=') {
      out += '%';
      out += hex_digits[byte >> 4];
      out += hex_digits[byte & 0xF];
    } else {
      out += c;
    }
  }
  return out;
}

std::optional<std::vector<std::pair<std::string, std::string>>> read_items(std::string_view tag,
                                                                           std::string_view text) {
  if (text.substr(0, tag.size()) != tag) return std::nullopt;
  text.remove_prefix(tag.size());
  std::vector<std::pair<std::string, std::string>> items;
  // The tag alone is valid and means that no member differs from its default.
  if (text.empty()) return items;
  // Keeps a longer word from passing as the tag: with tag "DS1", "DS12;Kind=1" stops here.
  if (text.front() != ';') return std::nullopt;
  text.remove_prefix(1);
  while (true) {
    const size_t end = text.find(';');
    const std::string_view item = text.substr(0, end);
    const size_t equals = item.find('=');
    // An empty item fails too, so a ";" at the end of the text is rejected.
    if (equals == std::string_view::npos) return std::nullopt;
    auto name = unescape(item.substr(0, equals));
    auto value = unescape(item.substr(equals + 1));
    if (!name || !value) return std::nullopt;
    items.emplace_back(std::move(*name), std::move(*value));
    if (end == std::string_view::npos) return items;
    text.remove_prefix(end + 1);
  }
}

std::optional<int32_t> read_number(std::string_view text, int32_t min, int32_t max) {
  int64_t number = 0;
  const char *first = text.data(), *last = text.data() + text.size();
  // Twelve characters leave room for "-2147483648", which has eleven.
  if (text.empty() || text.size() > 12 || text.front() == '+') return std::nullopt;
  const auto [end, error] = std::from_chars(first, last, number);
  // Stopping before the end rejects "12a". Reading into 64 bits lets the range test see a number
  // too large for the member, such as 40000 for a 16-bit one.
  if (error != std::errc{} || end != last || number < min || number > max) return std::nullopt;
  return static_cast<int32_t>(number);
}

}  // namespace objects::settings_text
