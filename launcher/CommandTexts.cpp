/*
 * Each public check runs one scan for control characters, and for '%' where a batch file would
 * expand it, then adds its own rule on quotes and operators; texts are accepted or refused, never
 * altered.
 */
#include "CommandTexts.h"

namespace launcher {
namespace {

// Without the cast, bytes from 0x80 up would be negative where char is signed and would count as
// control characters.
bool is_control(char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }

bool is_operator(char c) { return c == '&' || c == '|' || c == '<' || c == '>' || c == '^'; }

bool is_plain(std::string_view text, TextPlace place) {
  for (char c : text) {
    if (is_control(c) || (c == '%' && place == TextPlace::batch_file)) return false;
  }
  return true;
}

}  // namespace

bool is_set_line_value(std::string_view text) {
  if (!is_plain(text, TextPlace::batch_file)) return false;
  for (char c : text) {
    if (c == '"' || is_operator(c)) return false;
  }
  return true;
}

bool is_quoted_directory(std::string_view text, TextPlace place) {
  return is_plain(text, place) && text.find('"') == std::string_view::npos && !text.ends_with('\\');
}

bool is_argument_text(std::string_view text, TextPlace place) {
  if (!is_plain(text, place)) return false;
  bool quoted = false;
  // Each '"' flips the state, so a&b is refused but "a&b" passes; an odd number of quotes leaves
  // quoted true and fails at the end.
  for (char c : text) {
    if (c == '"') {
      quoted = !quoted;
    } else if (!quoted && is_operator(c)) {
      return false;
    }
  }
  return !quoted;
}

}  // namespace launcher
