// What kind of lines the selection covers: whole lines or cells, table rows, inserted rows,
// added rows, the new-row line. The insert, undo, delete and cut commands are offered by these.
#include "Grid.h"

namespace qorvgrid {

void Grid::SelectedLines(int32_t &first, int32_t &last) {
  int32_t left = 0, right = 0;
  bool selected = false;
  GetSelection(first, left, last, right, selected);
  if (!selected) first = last = cells().get_CurrentLine();
}

Grid::RowRange Grid::SelectedRowRange() {
  RowRange range;
  bool selected = false;
  GetSelection(range.Row1, range.Col1, range.Row2, range.Col2, selected);
  if (!selected) {
    range.Row1 = range.Row2 = cells().get_CurrentLine();
    range.Col1 = range.Col2 = cells().get_CurrentColumn();
  }
  // Every field column; the row-identifier column need not be among them.
  range.WholeRows = range.Col1 == 0 && range.Col2 == mFieldCount - 1;
  return range;
}

bool Grid::SelectionIsTableRows() {
  const RowRange range = SelectedRowRange();
  return range.WholeRows && IsTableRow(range.Row2);
}

bool Grid::SelectionIsInsertedRows() {
  const RowRange range = SelectedRowRange();
  return range.WholeRows && IsInsertedRow(range.Row2);
}

bool Grid::SelectionIsAddedRows() {
  const RowRange range = SelectedRowRange();
  return range.WholeRows && range.Row2 >= TableRowCount();
}

bool Grid::SelectionEndsOnNewRow() {
  const RowRange range = SelectedRowRange();
  return range.WholeRows && range.Row2 == NewRowIndex();
}

bool Grid::SelectionMixesRowKinds() {
  int32_t first = 0, last = 0;
  SelectedLines(first, last);
  return (first != last && last == NewRowIndex()) || (IsInsertedRow(first) && !IsInsertedRow(last)) ||
         (IsTableRow(first) && !IsTableRow(last));
}

}  // namespace qorvgrid
