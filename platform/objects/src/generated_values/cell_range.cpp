/*
 * Turns the text of a spreadsheet range into row and column numbers and finds one column within
 * it. parse_cell_range splits off the sheet name, reads one or two cells and puts their corners in
 * order. range_column then takes that range and gives a column of the sheet, not an offset. Text
 * that does not read gives an empty optional rather than an error, so the caller chooses the
 * message.
 */
#include "cell_range.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "com/basic.h"

namespace objects {
namespace {

// The largest sheet an .xls workbook holds.
constexpr int32_t max_rows = 65536;
// Column IV: 9 * 26 + 22 = 256.
constexpr int32_t max_columns = 256;

bool is_letter(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }
bool is_digit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// Column letters "A" to "IV" as 1 to 256; nothing when text is not only such letters.
std::optional<int32_t> column_of_letters(std::string_view text) {
  // Two letters are enough for 256 columns, and the limit keeps the sum below small.
  if (text.empty() || text.size() > 2) return std::nullopt;
  int32_t column = 0;
  for (char c : text) {
    if (!is_letter(c)) return std::nullopt;
    // Base 26 with A as 1, not 0: "AB" gives 1 * 26 + 2 = 28.
    column = column * 26 + (std::toupper(static_cast<unsigned char>(c)) - 'A' + 1);
  }
  // Two letters can still go too far: "IW" is 257 and is refused.
  if (column > max_columns) return std::nullopt;
  return column;
}

std::optional<int32_t> whole_number(std::string_view text, int32_t max) {
  // Six digits hold the largest row and cannot overflow an int32_t. Leading zeros are allowed
  // within that length.
  if (text.empty() || text.size() > 6) return std::nullopt;
  int32_t number = 0;
  for (char c : text) {
    if (!is_digit(c)) return std::nullopt;
    number = number * 10 + (c - '0');
  }
  if (number < 1 || number > max) return std::nullopt;
  return number;
}

// "B7" or "$B$7" as (row, column).
std::optional<std::pair<int32_t, int32_t>> parse_cell(std::string_view text) {
  if (!text.empty() && text.front() == '$') text.remove_prefix(1);
  size_t letters = 0;
  while (letters < text.size() && is_letter(text[letters])) ++letters;
  const auto column = column_of_letters(text.substr(0, letters));
  text.remove_prefix(letters);
  if (!text.empty() && text.front() == '$') text.remove_prefix(1);
  // The row must take up all the remaining text, so "B7x" and a bare "B" are both refused.
  const auto row = whole_number(text, max_rows);
  if (!column || !row) return std::nullopt;
  return std::make_pair(*row, *column);
}

// The sheet name before the cells, unquoted; nothing for a quoted name that is not closed.
std::optional<std::string> sheet_name(std::string_view text) {
  if (text.empty() || text.front() != '\'') return std::string(text);
  std::string name;
  for (size_t i = 1; i < text.size(); ++i) {
    if (text[i] != '\'') {
      name += text[i];
    } else if (i + 1 < text.size() && text[i + 1] == '\'') {
      name += '\'';
      ++i;
    } else {
      // The closing quote has to be the last character; text after it makes the name invalid.
      return i + 1 == text.size() ? std::optional<std::string>(name) : std::nullopt;
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<CellRange> parse_cell_range(std::string_view text) {
  CellRange range;
  const std::string trimmed = com::Trim(text);
  std::string_view cells = trimmed;
  // Splits at the last "!" because a quoted sheet name may hold one itself, while cells cannot:
  // 'a!b'!A1 gives the sheet a!b and the cell A1.
  if (const size_t bang = cells.rfind('!'); bang != std::string_view::npos) {
    auto sheet = sheet_name(cells.substr(0, bang));
    // A "!" with no name before it is refused, since an empty sheet would otherwise pass for the
    // first one.
    if (!sheet || sheet->empty()) return std::nullopt;
    range.sheet = std::move(*sheet);
    cells.remove_prefix(bang + 1);
  }
  const size_t colon = cells.find(':');
  const auto first = parse_cell(cells.substr(0, colon));
  const auto last = colon == std::string_view::npos ? first : parse_cell(cells.substr(colon + 1));
  if (!first || !last) return std::nullopt;
  // The corners may come in any order: "C20:A2" gives rows 2 to 20 and columns 1 to 3.
  range.first_row = std::min(first->first, last->first);
  range.last_row = std::max(first->first, last->first);
  range.first_column = std::min(first->second, last->second);
  range.last_column = std::max(first->second, last->second);
  return range;
}

std::optional<int32_t> range_column(const CellRange &range, std::string_view column) {
  const std::string name = com::Trim(column);
  if (name.empty()) return range.first_column;
  const int32_t width = range.last_column - range.first_column + 1;
  // A number counts within the range, while letters name a column of the sheet. In "C2:E9" both
  // "2" (3 + 2 - 1 = 4) and "D" give column 4, and "4" is refused as the range is 3 wide.
  if (const auto number = whole_number(name, width)) return range.first_column + *number - 1;
  const auto letters = column_of_letters(name);
  if (!letters || *letters < range.first_column || *letters > range.last_column) return std::nullopt;
  return letters;
}

}  // namespace objects
