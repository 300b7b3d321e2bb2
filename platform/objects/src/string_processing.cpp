/*
 * Escapes, splits, joins and compares text for the path, item-list and error-text formats. A list
 * is written by escaping names and values before the separators are added, and read by splitting
 * first, trimming next and unescaping last; another order would confuse data with separators or
 * lose blanks. Case handling covers the ASCII letters and does not depend on the locale.
 */
#include "objects/string_processing.h"

#include <algorithm>
#include "space_trim.h"

namespace objects {
namespace {

bool is_hex(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

// Expects a character that is_hex accepts; anything else would give a meaningless number.
int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return c - 'A' + 10;
}

// Needs two characters after the "%", so one near the end of the text counts as plain text. The
// position must lie inside the text.
bool escape_at(std::string_view text, size_t at) {
  return text[at] == '%' && at + 2 < text.size() && is_hex(text[at + 1]) && is_hex(text[at + 2]);
}

char upper_char(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

// A "%" is escaped when two hex digits follow it, or when it is among the specials. With "," as
// the special, "50%" stays as it is, "A,B" becomes "A%2CB" and "A%2CB" becomes "A%252CB".
std::string escape(std::string_view text, std::string_view specials) {
  static constexpr char digits[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (specials.find(c) != std::string_view::npos || (c == '%' && escape_at(text, i))) {
      // The unsigned byte keeps the digit index from 0 to 15 for characters above 0x7F, which may
      // be negative as char.
      auto byte = static_cast<unsigned char>(c);
      out += '%';
      out += digits[byte >> 4];
      out += digits[byte & 0x0f];
    } else {
      out += c;
    }
  }
  return out;
}

// Makes one pass and does not read its own output again, so "%252C" becomes "%2C" and not a comma.
// A "%" that starts no escape is copied.
std::string unescape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (escape_at(text, i)) {
      out += static_cast<char>(hex_value(text[i + 1]) * 16 + hex_value(text[i + 2]));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

// Empty text gives no items, but empty pieces are kept: "a,,b" gives three items and "a," gives
// two.
std::vector<std::string> split(std::string_view text, std::string_view delimiter) {
  std::vector<std::string> items;
  if (text.empty()) return items;
  if (delimiter.empty()) return {std::string(text)};
  size_t start = 0;
  while (true) {
    size_t at = text.find(delimiter, start);
    // When no delimiter is left, the length is larger than the remainder and substr stops at the
    // end of the text.
    items.emplace_back(text.substr(start, at - start));
    if (at == std::string_view::npos) break;
    start = at + delimiter.size();
  }
  return items;
}

std::string join(const std::vector<std::string> &items, std::string_view delimiter) {
  std::string out;
  for (size_t i = 0; i < items.size(); ++i) {
    if (i > 0) out += delimiter;
    out += items[i];
  }
  return out;
}

// Removes one delimiter at most: "a,," becomes "a,".
std::string remove_trailing(std::string_view text, std::string_view delimiter) {
  if (!delimiter.empty() && text.ends_with(delimiter)) text.remove_suffix(delimiter.size());
  return std::string(text);
}

std::string replace_all(std::string_view text, std::string_view find, std::string_view replacement) {
  // An empty search text would match at the same position forever.
  if (find.empty()) return std::string(text);
  std::string out;
  size_t start = 0;
  for (size_t at = text.find(find); at != std::string_view::npos; at = text.find(find, start)) {
    out.append(text.substr(start, at - start)).append(replacement);
    // The search goes on behind the match in the source text, so a replacement that contains the
    // search text is not replaced again.
    start = at + find.size();
  }
  out.append(text.substr(start));
  return out;
}

bool contains_any_of(std::string_view text, std::string_view characters) {
  return !characters.empty() && text.find_first_of(characters) != std::string_view::npos;
}

std::vector<std::string> scan_names(std::string_view text, bool keep_repeats, std::string_view opening,
                                    std::string_view closing) {
  std::vector<std::string> names;
  if (opening.empty() || closing.empty()) return names;
  size_t start = text.find(opening);
  while (start != std::string_view::npos) {
    size_t inside = start + opening.size();
    size_t end = text.find(closing, inside);
    if (end == std::string_view::npos) break;
    std::string name(text.substr(inside, end - inside));
    if (!name.empty() && (keep_repeats || std::find(names.begin(), names.end(), name) == names.end())) {
      names.push_back(std::move(name));
    }
    // Continues behind the closing mark, so the same mark can serve as opening and closing without
    // a closing one starting the next name.
    start = text.find(opening, end + closing.size());
  }
  return names;
}

// An item's name or value with its specials escaped, and a blank at either end as well: reading
// trims the blanks around an item, so they would be lost otherwise.
std::string escape_item(std::string_view text) {
  std::string out = escape(text, item_specials);
  // The last blank is handled first, so a text of one blank becomes "%20" once and no longer has a
  // blank in front.
  if (!out.empty() && out.back() == ' ') out.replace(out.size() - 1, 1, "%20");
  if (!out.empty() && out.front() == ' ') out.replace(0, 1, "%20");
  return out;
}

std::string items_text(const std::vector<NameValue> &items) {
  std::string out;
  for (size_t i = 0; i < items.size(); ++i) {
    if (i > 0) out += ',';
    out += escape_item(items[i].first) + "=" + escape_item(items[i].second);
  }
  return out;
}

// An item without "=" gets an empty value. Trimming comes before unescaping, so "A = x%20 " gives
// the name "A" and the value "x " with its escaped blank.
std::vector<NameValue> parse_items(std::string_view text) {
  std::vector<NameValue> items;
  for (const std::string &item : split(text, ",")) {
    std::string_view view = item;
    size_t equals = view.find('=');
    std::string_view name = view.substr(0, equals);
    std::string_view value = equals == std::string_view::npos ? std::string_view{} : view.substr(equals + 1);
    items.emplace_back(unescape(trimmed(name)), unescape(trimmed(value)));
  }
  return items;
}

std::string lookup(const std::vector<NameValue> &items, std::string_view name) {
  for (const auto &[item_name, value] : items) {
    if (item_name == name) return value;
  }
  return {};
}

// Reads the items after the first "||" and gives none without it: "Failed||Table=A%2CB" yields
// Table with "A,B". Unlike parse_items, it leaves names escaped.
std::vector<NameValue> parse_error_text(std::string_view text) {
  std::vector<NameValue> items;
  size_t separator = text.find("||");
  if (separator == std::string_view::npos) return items;
  for (const std::string &item : split(text.substr(separator + 2), ",")) {
    std::string_view view = item;
    size_t equals = view.find('=');
    std::string_view value = equals == std::string_view::npos ? std::string_view{} : view.substr(equals + 1);
    items.emplace_back(std::string(trimmed(view.substr(0, equals))), unescape(trimmed(value)));
  }
  return items;
}

bool same_text(std::string_view a, std::string_view b) {
  // Equal lengths also keep the index within b in the loop.
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (upper_char(a[i]) != upper_char(b[i])) return false;
  }
  return true;
}

std::string upper(std::string_view text) {
  std::string out(text);
  for (char &c : out) c = upper_char(c);
  return out;
}

}  // namespace objects
