// The text helpers behind the string-processing object: lists of items separated by a delimiter,
// name=value item texts, and the escape that keeps separators out of names and values.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace objects {

// The characters that a record path's names and values may not hold as they are, and those of a
// filter; an attribute or error text escapes ",=".
inline constexpr std::string_view path_item_specials = "\\/!=@,";
inline constexpr std::string_view path_filter_specials = "\\/";
inline constexpr std::string_view item_specials = ",=";

// Writes each character of specials as "%" and two upper-case hex digits. A "%" is itself
// written "%25" only where it would read as an escape (before two hex digits), so a text that
// holds neither keeps its bytes.
std::string escape(std::string_view text, std::string_view specials);
// Reads every "%" and two hex digits (either case) back as its byte; other text stays.
std::string unescape(std::string_view text);

// The items of text between delimiters, empty ones kept ("a,,b," gives four); "" gives none.
std::vector<std::string> split(std::string_view text, std::string_view delimiter = ",");
std::string join(const std::vector<std::string> &items, std::string_view delimiter = ",");
// text without one trailing delimiter, when it ends in one.
std::string remove_trailing(std::string_view text, std::string_view delimiter = ",");
// Replaces every occurrence of find, scanning on after each replacement; an empty find changes
// nothing.
std::string replace_all(std::string_view text, std::string_view find, std::string_view replacement);
// Whether text holds one of the characters.
bool contains_any_of(std::string_view text, std::string_view characters);
// Each non-empty text between an opening delimiter and the next closing one, as written and in
// order ("{A} {%B%}" gives A and %B%); an opening without a closing gives nothing. An exact
// repeat of an earlier name is left out unless keep_repeats. Both delimiters must be non-empty.
std::vector<std::string> scan_names(std::string_view text, bool keep_repeats, std::string_view opening = "{",
                                    std::string_view closing = "}");

using NameValue = std::pair<std::string, std::string>;
// Items name "=" value joined by ",", names and values escaped over ",=".
std::string items_text(const std::vector<NameValue> &items);
// The items of such a text, unescaped; an item without "=" has an empty value. Blanks around
// names and values are not part of them.
std::vector<NameValue> parse_items(std::string_view text);
// The value of the first item called name (exact), or "".
std::string lookup(const std::vector<NameValue> &items, std::string_view name);

// The items of a structured error text ("<lead>||Return Value = <n>,<name>=<value>..."): the
// part after the first "||", items at ",", each name up to its first "=" and trimmed of blanks,
// each value trimmed and unescaped. A text without "||" has none.
std::vector<NameValue> parse_error_text(std::string_view text);

// ASCII letter case, as names in paths and attribute texts are compared.
bool same_text(std::string_view a, std::string_view b);
std::string upper(std::string_view text);

}  // namespace objects
