/*
 * Tests names and values by their text alone and answers the first fault found, or nothing;
 * whether a sibling already has the name is checked by the caller.
 */
#include "names.h"

namespace host::ns {
namespace {

bool holds_line_end(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }

bool blank(char c) { return c == ' ' || c == '\t'; }

// front and back need a character, so the empty text is tested first. It passes here, and both
// callers refuse an empty name themselves.
bool blank_at_ends(std::string_view text) { return !text.empty() && (blank(text.front()) || blank(text.back())); }

std::string quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

}  // namespace

std::optional<std::string> object_name_fault(std::string_view name) {
  if (name.empty()) return "A namespace object needs a name";
  // Each name is one settings key: a separator would make it reach another key.
  if (name.find_first_of("/\\") != std::string_view::npos) {
    return "The name " + quoted(name) + " holds \"/\" or \"\\\", which a namespace name cannot hold";
  }
  if (holds_line_end(name)) return "A namespace name cannot hold a line end";
  if (blank_at_ends(name)) return "The name " + quoted(name) + " begins or ends with a blank";
  return std::nullopt;
}

std::optional<std::string> property_name_fault(std::string_view name) {
  // "=" is refused anywhere, but "#", ";" and "[" only at the start: "a#b" fits and "#a" does not.
  // "@" is kept for the object's class.
  bool fits = !name.empty() && !holds_line_end(name) && !blank_at_ends(name) &&
              name.find('=') == std::string_view::npos && name.find_first_of("#;[") != 0 && name != "@";
  if (fits) return std::nullopt;
  return "The namespace cannot hold a property named " + quoted(name);
}

// An empty value and blanks at the ends are accepted.
std::optional<std::string> value_fault(std::string_view value) {
  if (!holds_line_end(value)) return std::nullopt;
  return "The namespace cannot hold a property value with a line end";
}

}  // namespace host::ns
