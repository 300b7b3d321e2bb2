// The range of a spreadsheet data source: "A2:C20" on the first sheet or "Sheet!A2:C20" (a
// sheet name in single quotes may hold "!", with '' for a quote), "$" marks allowed; one cell
// is a range of one. Rows and columns count from 1, within the limits of an .xls sheet.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace objects {

struct CellRange {
  std::string sheet;  // "" for the first sheet
  int32_t first_row = 0, last_row = 0;
  int32_t first_column = 0, last_column = 0;
};

std::optional<CellRange> parse_cell_range(std::string_view text);

// The column of the range that a data source's column names: "" the first, a number from 1
// within the range, or a column letter of the sheet inside the range; nothing otherwise.
std::optional<int32_t> range_column(const CellRange &range, std::string_view column);

}  // namespace objects
