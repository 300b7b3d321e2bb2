// The selection of the cell grid as the commands use it: whole rows and columns by their
// headers, a rectangle grown by a Shift click, and its cells as text (tab between cells, CR LF
// after each row of a selection of several rows).
#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "Grid.h"
#include "clipboard/text_form.h"
#include "commands/key_codes.h"
#include "painting_off.h"

namespace qorvgrid {

void Grid::GetSelection(int32_t &TopRow, int32_t &LeftColumn, int32_t &BottomRow, int32_t &RightColumn,
                        bool &HasSelection) {
  int32_t row1 = 0, column1 = 0, row2 = 0, column2 = 0;
  HasSelection = cells().GetSelection(row1, column1, row2, column2);
  TopRow = std::min(row1, row2);
  BottomRow = std::max(row1, row2);
  LeftColumn = std::min(column1, column2);
  RightColumn = std::max(column1, column2);
}

namespace {

// The block of whole rows or columns, from first to last, that a header click at index with the
// shift state makes of the block lo to hi; nothing when the click changes nothing. A Shift click
// on a column keeps only the nearer edge of the old block (keep_near_edge), one on a row the whole.
std::optional<std::pair<int32_t, int32_t>> HeaderBlock(int32_t index, int16_t shift, int32_t lo, int32_t hi,
                                                       bool keep_near_edge) {
  if (shift == keys::shift) {
    if (index < lo) return std::make_pair(index, keep_near_edge ? lo : hi);
    if (index > hi) return std::make_pair(keep_near_edge ? hi : lo, index);
  } else if (shift == keys::ctrl) {
    if (index == hi + 1) return std::make_pair(lo, index);
    if (index == lo - 1) return std::make_pair(index, hi);
  }
  return std::nullopt;
}

}  // namespace

void Grid::SelectRowsFromHeader(int32_t Row, int16_t Shift) {
  const int32_t last = mFieldCount - 1;
  if (Shift == keys::no_shift) {
    cells().SelectRange(Row, 0, Row, last);
    return;
  }
  int32_t top = 0, left = 0, bottom = 0, right = 0;
  bool selected = false;
  GetSelection(top, left, bottom, right, selected);
  if (!selected) return;
  if (auto rows = HeaderBlock(Row, Shift, top, bottom, false)) cells().SelectRange(rows->first, 0, rows->second, last);
}

void Grid::SelectColumnsFromHeader(int32_t Column, int16_t Shift) {
  // Every line but the new-row line.
  const int32_t last_line = cells().get_LineCount() - (NewRowIndex() >= 0 ? 2 : 1);
  if (Shift == keys::no_shift) {
    cells().SelectRange(0, Column, last_line, Column);
    return;
  }
  int32_t top = 0, left = 0, bottom = 0, right = 0;
  bool selected = false;
  GetSelection(top, left, bottom, right, selected);
  if (!selected) return;
  if (auto columns = HeaderBlock(Column, Shift, left, right, true)) {
    cells().SelectRange(0, columns->first, last_line, columns->second);
  }
}

void Grid::ExtendSelectionTo(int32_t Row, int32_t Column) {
  int32_t top = 0, left = 0, bottom = 0, right = 0;
  bool selected = false;
  GetSelection(top, left, bottom, right, selected);
  if (!selected) return;
  if (Row < top) top = Row;
  else if (Row > bottom) bottom = Row;
  if (Column < left) left = Column;
  else if (Column > right) right = Column;
  cells().SelectRange(top, left, bottom, right);
}

std::string Grid::SelectionAsText(std::string &ColumnSeparator, std::string &RowSeparator) {
  UseDefaultSeparators(ColumnSeparator, RowSeparator);
  forms::CellGrid &grid = cells();
  std::string text;
  // The walk moves the current line: those moves commit nothing, and whatever fails, the grid
  // is left painting, with its pointers and its commits as before.
  struct Walk {
    Grid &owner;
    int32_t line, first;
    ~Walk() {
      forms::CellGrid &walked = owner.cells();
      try {
        if (walked.get_CurrentLine() != line && line >= 0) walked.put_CurrentLine(line);
        if (walked.get_FirstShownLine() != first) walked.put_FirstShownLine(first);
      } catch (...) {
      }
      owner.RestorePointers();
      owner.mNoCommit = false;
    }
  };
  PaintingOff painting(grid);
  mNoCommit = true;
  Walk walk{*this, grid.get_CurrentLine(), grid.get_FirstShownLine()};
  int32_t top = 0, left = 0, bottom = 0, right = 0;
  bool selected = false;
  GetSelection(top, left, bottom, right, selected);
  grid.put_FirstShownLine(top);
  for (int32_t r = top; r <= bottom; ++r) {
    const int32_t first = grid.get_FirstShownLine();
    if (r < first || r >= first + grid.ShownLineCount() - 1) {
      ShowBusyPointers();
      grid.put_CurrentLine(r);
    }
    for (int32_t c = left; c <= right; ++c) {
      text += grid.get_CellText(r, c);
      if (c < mFieldCount - 1 && right > left) text += ColumnSeparator;
    }
    if (text.size() >= ColumnSeparator.size() &&
        text.compare(text.size() - ColumnSeparator.size(), ColumnSeparator.size(), ColumnSeparator) == 0) {
      text.erase(text.size() - ColumnSeparator.size());
    }
    if (bottom > top) text += RowSeparator;
  }
  return text;
}

}  // namespace qorvgrid
