// Blank lines put in for the selected ones: among the table's rows they become inserted rows (one
// group, written after the row above it), among the added rows more added rows. The lines after
// them move down with their pasted cells.
#include <algorithm>
#include <string>
#include <vector>

#include "Grid.h"
#include "com/array.h"
#include "com/basic.h"
#include "ignoring_errors.h"
#include "row_sequence.h"

namespace qorvgrid {

void Grid::InsertRows() {
  // A line typed into and not yet left is kept first: the new line count shows every line again.
  FinishEditAndCommit();
  int32_t first = 0, last = 0;
  SelectedLines(first, last);
  const int32_t count = last - first + 1;
  if (first < TableRowCount()) InsertTableRows(first, count);
  else InsertAddedRows(first, count);
}

void Grid::InsertTableRows(int32_t Row, int32_t Count) {
  // Once a group of inserted rows exists, new lines join it only.
  if (mInsertionPoint > 0 && !IsInsertedRow(Row)) return;
  const int32_t table_lines = TableRowCount();
  ShiftAddedRowsDown(table_lines, Count);
  // The table lines from the insert point on (after the group when there is one) stand Count
  // lines lower from now on, and their pasted cells must go with them.
  const int32_t first_moved = mInsertionPoint > 0 ? mInsertionPoint + mInsertedRows->Count() : Row;
  MovePastedTableLines(first_moved, table_lines - 1, Count);
  ShiftInsertedRowsDown(Row, Count);
  for (int32_t k = 0; k < Count; ++k) {
    const std::string line = std::to_string(Row + k);
    ignoring_errors([&] { mInsertedRows->Add("I" + line, line, BlankRowValues()); });
  }
  mInsertionPoint = mInsertionPoint > 0 ? std::min(mInsertionPoint, Row) : Row;
  DeselectCells();
  SetRowCountAndTop({}, TopVisibleRow(), {}, {});
  forms::CellGrid &grid = cells();
  grid.put_CurrentLine(Row);
  grid.put_CurrentColumn(0);
  grid.SelectRange(Row, 0, Row, 0);
}

void Grid::InsertAddedRows(int32_t Row, int32_t Count) {
  if (!mAddedRows->Item("R" + std::to_string(Row))) return;
  ShiftAddedRowsDown(Row, Count);
  for (int32_t line = Row; line < Row + Count; ++line) {
    ignoring_errors([&] {
      mAddedRows->Add("R" + std::to_string(line), std::to_string(line), BlankRowValues());
      mPastedRows->Remove(line);
    });
  }
  DeselectCells();
  SetRowCountAndTop({}, TopVisibleRow(), {}, {});
}

void Grid::ShiftRowsDown(DirtyRows &buffer, const std::string &letter, int32_t FromRow, int32_t Shift) {
  int32_t from = 0, to = 0;
  if (!sequence_lines(buffer.Item(letter + std::to_string(FromRow)).get(), buffer.LastItem().get(), from, to)) return;
  // From the last line up: a line never moves onto one that has still to move.
  for (int32_t s = to; s >= from; --s) {
    const std::string key = letter + std::to_string(s);
    if (!buffer.Item(key)) continue;
    ignoring_errors([&] { buffer.MoveRow(key, Shift, letter + std::to_string(s + Shift)); });
    ignoring_errors([&] { mPastedRows->MoveRow(s, s + Shift); });
  }
}

void Grid::ShiftRowsUp(DirtyRows &buffer, const std::string &letter, int32_t FromRow, int32_t ToRow, int32_t Count) {
  int32_t from = 0, to = 0;
  if (!sequence_lines(buffer.Item(letter + std::to_string(FromRow)).get(),
                      buffer.Item(letter + std::to_string(ToRow)).get(), from, to)) {
    return;
  }
  for (int32_t s = from; s <= to; ++s) {
    const std::string key = letter + std::to_string(s);
    if (!buffer.Item(key)) continue;
    ignoring_errors([&] { buffer.MoveRow(key, -Count, letter + std::to_string(s - Count)); });
    ignoring_errors([&] { mPastedRows->MoveRow(s, s - Count); });
  }
}

void Grid::MovePastedTableLines(int32_t first, int32_t last, int32_t delta) {
  if (delta == 0 || first > last) return;
  std::vector<int32_t> lines;
  ignoring_errors([&] {
    const com::Variant after = mPastedRows->ReturnAllRowsAfterRow(first - 1);
    const com::Array &rows = after.array();
    for (int32_t k = 1; k <= rows.ubound(); ++k) {
      const int32_t line = com::CLng(rows.get({k}));
      if (line <= last && !IsInsertedRow(line)) lines.push_back(line);
    }
  });
  // Down from the last line, up from the first.
  if (delta > 0) std::sort(lines.rbegin(), lines.rend());
  else std::sort(lines.begin(), lines.end());
  for (int32_t line : lines) ignoring_errors([&] { mPastedRows->MoveRow(line, line + delta); });
}

bool Grid::CanInsertRows() {
  if (mReadOnly || SelectionMixesRowKinds()) return false;
  std::string filter;
  if (mRecordPath) mRecordPath->LevelFilter(0, "", filter);
  if (!com::Trim(filter).empty()) return false;
  int32_t first = 0, last = 0;
  SelectedLines(first, last);
  auto fails = [this](int32_t line) {
    if (line <= 0 || line == NewRowIndex()) return true;
    return line < TableRowCount() && mInsertionPoint > 0 && !IsInsertedRow(line);
  };
  return !fails(first) && !fails(last);
}

}  // namespace qorvgrid
