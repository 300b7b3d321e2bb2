#include "objects/field_list.h"

namespace objects {
namespace {

bool blank(char c) { return c == ' ' || c == '\t'; }

std::string_view without_blanks(std::string_view text) {
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

// Reads one value from at (just after "=") up to the "," that ends the item, which at is left on.
std::string read_value(std::string_view text, size_t &at) {
  size_t first = at;
  while (first < text.size() && blank(text[first])) ++first;
  if (first >= text.size() || text[first] != '\'') {
    size_t end = text.find(',', at);
    if (end == std::string_view::npos) end = text.size();
    std::string value(text.substr(at, end - at));
    at = end;
    return value;
  }
  std::string value;
  size_t i = first + 1;
  while (i < text.size()) {
    if (text[i] == '\'') {
      if (i + 1 < text.size() && text[i + 1] == '\'') {
        value += '\'';
        i += 2;
        continue;
      }
      ++i;
      break;
    }
    value += text[i++];
  }
  // What follows the closing quote up to the item's end is kept, blanks aside.
  size_t end = text.find(',', i);
  if (end == std::string_view::npos) end = text.size();
  value += without_blanks(text.substr(i, end - i));
  at = end;
  return value;
}

}  // namespace

std::vector<NameValue> parse_field_list(std::string_view text) {
  std::vector<NameValue> items;
  size_t at = 0;
  while (at <= text.size()) {
    size_t end = text.find_first_of(",=", at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view name = without_blanks(text.substr(at, end - at));
    std::string value;
    at = end;
    if (at < text.size() && text[at] == '=') {
      ++at;
      value = read_value(text, at);
    }
    if (!name.empty() || !without_blanks(value).empty()) items.emplace_back(std::string(name), std::move(value));
    ++at;  // past the ","
  }
  return items;
}

}  // namespace objects
