// The flexible grid: a table of texts with fixed heading rows and columns; a cell outside the
// grid raises 381 "Subscript out of range".
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "forms/control.h"

namespace forms {

inline constexpr int16_t flex_align_left_top = 0;
inline constexpr int16_t flex_align_left_centre = 1;
inline constexpr int16_t flex_align_general = 9;

class FlexGrid : public Control {
 public:
  FlexGrid(Container &parent, std::string name, int16_t index = -1);

  int32_t get_Rows() const { return rows_; }
  // Cuts or extends the grid, the cells kept where they remain; 30009 for a negative count.
  void put_Rows(int32_t rows);
  int32_t get_Cols() const { return cols_; }
  void put_Cols(int32_t cols);
  int32_t get_FixedRows() const { return fixed_rows_; }
  void put_FixedRows(int32_t rows);
  int32_t get_FixedCols() const { return fixed_cols_; }
  void put_FixedCols(int32_t cols);
  const std::string &TextMatrix(int32_t row, int32_t col) const;
  void put_TextMatrix(int32_t row, int32_t col, std::string text);
  int32_t get_Row() const { return row_; }
  void put_Row(int32_t row);
  int32_t get_Col() const { return col_; }
  void put_Col(int32_t col);
  // The current cell's text.
  const std::string &get_Text() const { return TextMatrix(row_, col_); }
  void put_Text(std::string text) { put_TextMatrix(row_, col_, std::move(text)); }
  int16_t get_CellAlignment() const;
  void put_CellAlignment(int16_t alignment);
  int32_t get_ColWidth(int32_t col) const;
  void put_ColWidth(int32_t col, int32_t width);
  // Adds a row at the end, its cells from the tab-separated text.
  void AddItem(const std::string &item);

  std::function<void(int16_t button, int16_t shift, int32_t x, int32_t y)> MouseUp;
  // The user clicked a cell: it becomes Row and Col, then Click fires.
  void user_click_cell(int32_t row, int32_t col);

 private:
  struct Cell {
    std::string text;
    int16_t alignment = flex_align_general;
  };
  void check(int32_t row, int32_t col) const;
  Cell &cell(int32_t row, int32_t col);
  const Cell &cell(int32_t row, int32_t col) const;
  int32_t rows_ = 2, cols_ = 2, fixed_rows_ = 1, fixed_cols_ = 1, row_ = 1, col_ = 1;
  std::vector<std::vector<Cell>> cells_;
  std::vector<int32_t> col_widths_;
};

}  // namespace forms
