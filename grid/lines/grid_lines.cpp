// The grid's lines: the table's rows (one group of inserted rows among them), the added rows,
// then the new-row line; how they map to the buffers and to table positions, and the line count
// and scroll position of the cell grid.
#include <string>

#include "Grid.h"
#include "com/array.h"
#include "painting_off.h"

namespace qorvgrid {
namespace {

int32_t count_of(const std::unique_ptr<DirtyRows> &buffer) { return buffer ? buffer->Count() : 0; }

}  // namespace

int32_t Grid::TableRowCount() const { return mRowCount + count_of(mInsertedRows); }

int32_t Grid::GridRowCount() const { return TableRowCount() + count_of(mAddedRows) + (mReadOnly ? 0 : 1); }

int32_t Grid::NewRowIndex() const { return mReadOnly ? -1 : TableRowCount() + count_of(mAddedRows); }

bool Grid::IsInsertedRow(int32_t row) const {
  return mInsertionPoint <= row && row <= mInsertionPoint + count_of(mInsertedRows) - 1;
}

bool Grid::IsTableRow(int32_t row) const { return !IsInsertedRow(row) && row <= TableRowCount() - 1; }

int32_t Grid::TableRowOfGridRow(int32_t row) const {
  return mInsertionPoint >= 1 && row >= mInsertionPoint ? row - count_of(mInsertedRows) : row;
}

com::Variant Grid::BlankRowValues() const {
  com::Array values(com::VarType::Variant, {{0, ValueCount()}});
  for (int32_t k = 0; k <= ValueCount(); ++k) values.set({k}, com::Variant(std::string()));
  return com::Variant(std::move(values));
}

void Grid::ResetEditBuffers() {
  mErrorRow = mErrorColumn = -1;
  mBlockStart = 0;
  if (mAddedRows) mAddedRows->Clear();
  if (mUpdatedRows) mUpdatedRows->Clear();
  if (mInsertedRows) mInsertedRows->Clear();
  mInsertionPoint = -1;
  if (mPastedRows) mPastedRows->Clear();
  ResetChangeWarning();
  cells().put_LineCount(GridRowCount());
}

void Grid::ResetChangeWarning() { mChangeWarningShown = false; }

void Grid::DeselectCells() {
  forms::CellGrid &grid = cells();
  int32_t line1 = 0, column1 = 0, line2 = 0, column2 = 0;
  if (grid.GetSelection(line1, column1, line2, column2)) grid.SelectRange(line1, column1, line2, column2, false);
}

int32_t Grid::TopVisibleRow() { return cells().get_FirstShownLine(); }

int32_t Grid::TopRowShowingRow(int32_t row) { return row - cells().ShownLineCount() + 1; }

int32_t Grid::TopRowShowingNewRow() { return std::max(0, NewRowIndex() - cells().ShownLineCount() + 1); }

void Grid::SetRowCountAndTop(std::optional<int32_t> RowCount, std::optional<int32_t> TopRow,
                             std::optional<int32_t> ShowRow, std::optional<int32_t> LeftColumn) {
  forms::CellGrid &grid = cells();
  PaintingOff painting(grid);
  int32_t count = RowCount ? *RowCount : GridRowCount();
  mSettingRowCount = true;
  try {
    grid.put_LineCount(count);
  } catch (...) {
    mSettingRowCount = false;
    throw;
  }
  mSettingRowCount = false;
  grid.put_FirstShownLine(TopRow ? *TopRow : ShowRow ? TopRowShowingRow(*ShowRow) : 0);
  if (LeftColumn) grid.put_FirstShownColumn(*LeftColumn);
}

bool Grid::CancelWhileMessageShown(int16_t &) {
  // The message window comes with the following of other clients' changes; until then it is
  // never shown.
  return false;
}

}  // namespace qorvgrid
