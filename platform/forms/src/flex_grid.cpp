// The flexible grid.
#include "forms/flex_grid.h"

#include "com/error.h"

namespace forms {
namespace {

// Keeps a grid of cells as a vector of rows, with one width per column and a current cell at row_
// and col_. Indexed access passes through check(), which raises for a place outside rows_ by
// cols_. Changing either count resizes the storage and pulls the current cell back inside. The
// setters finish with changed().
constexpr int32_t subscript_out_of_range = 381;
constexpr int32_t invalid_row_value = 30009;
constexpr int32_t default_col_width = 960;

}  // namespace

// The storage starts at two by two and must agree with rows_ and cols_, because check() tests
// those counts and not the vectors.
FlexGrid::FlexGrid(Container &parent, std::string name, int16_t index)
    : Control(parent, std::move(name), index), cells_(2, std::vector<Cell>(2)), col_widths_(2, default_col_width) {}

void FlexGrid::check(int32_t row, int32_t col) const {
  if (row < 0 || row >= rows_ || col < 0 || col >= cols_) com::raise(subscript_out_of_range);
}

FlexGrid::Cell &FlexGrid::cell(int32_t row, int32_t col) {
  check(row, col);
  return cells_[static_cast<size_t>(row)][static_cast<size_t>(col)];
}

const FlexGrid::Cell &FlexGrid::cell(int32_t row, int32_t col) const {
  check(row, col);
  return cells_[static_cast<size_t>(row)][static_cast<size_t>(col)];
}

void FlexGrid::put_Rows(int32_t rows) {
  if (rows < 0 || rows < fixed_rows_) com::raise(invalid_row_value);
  rows_ = rows;
  cells_.resize(static_cast<size_t>(rows), std::vector<Cell>(static_cast<size_t>(cols_)));
  // With no rows left this gives 0, which names no cell, so check() still refuses it.
  if (row_ >= rows_) row_ = std::max(0, rows_ - 1);
  changed();
}

void FlexGrid::put_Cols(int32_t cols) {
  if (cols < 0 || cols < fixed_cols_) com::raise(invalid_row_value);
  cols_ = cols;
  // Every row must stay cols_ long, or an index that passes check() would run past the end of a
  // row.
  for (auto &row : cells_) row.resize(static_cast<size_t>(cols));
  col_widths_.resize(static_cast<size_t>(cols), default_col_width);
  if (col_ >= cols_) col_ = std::max(0, cols_ - 1);
  changed();
}

void FlexGrid::put_FixedRows(int32_t rows) {
  if (rows < 0 || rows > rows_) com::raise(invalid_row_value);
  fixed_rows_ = rows;
  changed();
}

void FlexGrid::put_FixedCols(int32_t cols) {
  if (cols < 0 || cols > cols_) com::raise(invalid_row_value);
  fixed_cols_ = cols;
  changed();
}

const std::string &FlexGrid::TextMatrix(int32_t row, int32_t col) const { return cell(row, col).text; }

void FlexGrid::put_TextMatrix(int32_t row, int32_t col, std::string text) {
  cell(row, col).text = std::move(text);
  changed();
}

void FlexGrid::put_Row(int32_t row) {
  check(row, 0);
  row_ = row;
  changed();
}

void FlexGrid::put_Col(int32_t col) {
  check(0, col);
  col_ = col;
  changed();
}

int16_t FlexGrid::get_CellAlignment() const { return cell(row_, col_).alignment; }

void FlexGrid::put_CellAlignment(int16_t alignment) {
  cell(row_, col_).alignment = alignment;
  changed();
}

int32_t FlexGrid::get_ColWidth(int32_t col) const {
  check(0, col);
  return col_widths_[static_cast<size_t>(col)];
}

void FlexGrid::put_ColWidth(int32_t col, int32_t width) {
  check(0, col);
  col_widths_[static_cast<size_t>(col)] = width;
  changed();
}

// Appends a row and splits the item at its tabs: "a\t\tc" fills three cells with "a", "" and "c".
// Fields beyond the last column are dropped, and columns without a field stay empty.
void FlexGrid::AddItem(const std::string &item) {
  put_Rows(rows_ + 1);
  size_t start = 0;
  for (int32_t col = 0; col < cols_ && start <= item.size(); ++col) {
    size_t tab = item.find('\t', start);
    // Without a further tab the count is huge, and substr() stops at the end of the item.
    cells_.back()[static_cast<size_t>(col)].text = item.substr(start, tab - start);
    if (tab == std::string::npos) break;
    start = tab + 1;
  }
  changed();
}

void FlexGrid::user_click_cell(int32_t row, int32_t col) {
  if (!get_Enabled()) return;
  check(row, col);
  // The current cell moves before Click fires, so the handler reads the clicked cell.
  row_ = row, col_ = col;
  changed();
  fire(Click);
}

}  // namespace forms
