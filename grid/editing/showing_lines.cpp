// What each line shows: a table row from the loaded block (or its committed edits), an added
// row from its buffer, the new-row line blank but for the auto-fill value; pasted cells over
// them; and the colours of changed lines and of the cell a write refused.
#include <string>

#include "Grid.h"
#include "com/array.h"
#include "com/basic.h"
#include "com/error.h"

namespace qorvgrid {
namespace {

constexpr const char *new_row_header = "    *    ";

}  // namespace

// Element 0 holds the row's identifier, so the texts start at 1, while value_columns_ starts at 0.
// The shorter length wins: with five value columns and an upper bound of 3, elements 1 to 3 are
// written and the other two cells keep their text.
void Grid::WriteRowValues(int32_t row, const com::Variant &values) {
  const com::Array &texts = values.array();
  const int32_t last = std::min(texts.ubound(), ValueCount());
  for (int32_t k = 1; k <= last; ++k) cells().put_CellText(row, value_columns_[k - 1], com::CStr(texts.get({k})));
}

void Grid::OnCurrentRowChanged(int32_t row) {
  if (row == NewRowIndex()) {
    ShowNewRowLine();
  } else if (row > TableRowCount() - 1) {
    ShowAddedRow(row);
  } else if (IsInsertedRow(row)) {
    ShowInsertedRow(row);
  } else {
    // The block has to be loaded first: ShowTableRow writes nothing for a row outside it.
    LoadBlockFor(row);
    ShowTableRow(row);
  }
}

void Grid::ShowNewRowLine() {
  const int32_t row = NewRowIndex();
  // A read-only grid has no new-row line; NewRowIndex is then -1.
  if (row < 0 || !surface_) return;
  forms::CellGrid &grid = cells();
  // The line a committed new-row line leaves behind comes with it: the cell grid adds no line
  // of its own.
  if (grid.get_LineCount() < GridRowCount()) grid.put_LineCount(GridRowCount());
  // The identifier cell sits just after the fields, at column mFieldCount, so nothing is written
  // until that column exists.
  if (grid.ColumnCount() <= mFieldCount) return;
  grid.put_LineHeader(row, new_row_header);
  for (int32_t c = 0; c < mFieldCount; ++c) grid.put_CellText(row, c, c == mAutoFillColumn ? mAutoFillValue : "");
  grid.put_CellText(row, mFieldCount, "");
}

void Grid::ShowTableRow(int32_t row) {
  const int32_t index = BlockIndexOfRow(row);
  // Block positions start at 1. A row outside the loaded block leaves its line as it is.
  if (!mBlockValues.is_array() || index < 1 || index > mBlockValues.array().ubound()) return;
  forms::CellGrid &grid = cells();
  try {
    const std::string row_id = com::CStr(mBlockRowIDs.array().get({index}));
    com::Variant values = mBlockValues.array().get({index});
    std::shared_ptr<RowData> edited;
    try {
      if (mUpdatedRows) edited = mUpdatedRows->Item(row_id);
    } catch (const com::Error &) {
    }
    // Committed edits replace the loaded values as a whole. A failed lookup counts as no edits, so
    // the loaded values are shown.
    if (edited) values = edited->RowValues;
    grid.put_LineHeader(row, "");
    WriteRowValues(row, values);
    ShowPastedCells(row);
    // This compares the cells just written with the loaded block, so it must follow the pasted
    // cells: a committed edit or a pasted text that differs colours the line as changed.
    if (IsRowDirty(row)) ColourRowDirty(row);
    else ColourRowNormal(row);
    grid.put_CellText(row, grid.ColumnCount() - 1, row_id);
  } catch (const com::Error &) {
    // The line stays as far as it was written.
  }
}

void Grid::ShowAddedRow(int32_t row) {
  std::shared_ptr<RowData> added;
  try {
    if (mAddedRows) added = mAddedRows->Item("R" + std::to_string(row));
  } catch (const com::Error &) {
  }
  if (!added) return;
  forms::CellGrid &grid = cells();
  try {
    grid.put_LineHeader(row, "");
    WriteRowValues(row, added->RowValues);
    ShowPastedCells(row);
    ColourRowDirty(row);
    grid.put_CellText(row, grid.ColumnCount() - 1, "R" + std::to_string(row));
  } catch (const com::Error &) {
  }
}

void Grid::ShowInsertedRow(int32_t row) {
  if (!IsInsertedRow(row)) return;
  const std::string key = "I" + std::to_string(row);
  forms::CellGrid &grid = cells();
  std::shared_ptr<RowData> inserted;
  try {
    inserted = mInsertedRows ? mInsertedRows->Item(key) : nullptr;
  } catch (const com::Error &) {
  }
  // With no buffer entry, a text of the control's own goes into the first cell and the other cells
  // are left alone.
  if (!inserted) {
    grid.put_CellText(row, 0, OwnText(1024));
    return;
  }
  com::Variant values = inserted->RowValues;
  try {
    std::shared_ptr<RowData> edited = mUpdatedRows ? mUpdatedRows->Item(key) : nullptr;
    // Later edits, kept under the same "I" key in the update buffer, win over the inserted values,
    // but only if they hold an array.
    if (edited && edited->RowValues.is_array()) values = edited->RowValues;
  } catch (const com::Error &) {
  }
  try {
    grid.put_LineHeader(row, "");
    WriteRowValues(row, values);
    ShowPastedCells(row);
    // No comparison is needed: CompareRow counts an inserted row as changed in any case.
    ColourRowDirty(row);
    grid.put_CellText(row, grid.ColumnCount() - 1, key);
  } catch (const com::Error &) {
  }
}

void Grid::ShowPastedCells(int32_t row) {
  try {
    std::shared_ptr<PastedRowData> pasted = mPastedRows ? mPastedRows->Item(row) : nullptr;
    if (!pasted) return;
    const com::Array &cells_pasted = pasted->get_ColValues().array();
    for (int32_t k = 1; k <= pasted->NumberColumns(); ++k) {
      // The first index picks the column number (1) or the text (2), the second the pasted cell.
      // If {1, 1} is 4 and {2, 1} is "abc", column 4 shows "abc"; the number is used directly, not
      // through value_columns_.
      cells().put_CellText(row, com::CLng(cells_pasted.get({1, k})), com::CStr(cells_pasted.get({2, k})));
    }
  } catch (const com::Error &) {
  }
}

void Grid::ColourRow(int32_t row, int32_t back, int32_t fore) {
  forms::CellGrid &grid = cells();
  // A refused cell alone gets the error colours, over the line's own. With the error column at -1
  // the whole line gets them, in the next branch.
  if (row == mErrorRow && mErrorColumn >= 0) {
    grid.put_LineBackColor(row, back);
    grid.put_LineForeColor(row, fore);
    grid.put_CellBackColor(row, mErrorColumn, mErrorBackColor);
    grid.put_CellForeColor(row, mErrorColumn, mErrorForeColor);
  } else if (row == mErrorRow) {
    grid.put_LineBackColor(row, mErrorBackColor);
    grid.put_LineForeColor(row, mErrorForeColor);
  } else {
    grid.put_LineBackColor(row, back);
    grid.put_LineForeColor(row, fore);
  }
}

void Grid::ColourRowDirty(int32_t row) { ColourRow(row, mDirtyRowBackColor, mDirtyRowForeColor); }

void Grid::ColourRowNormal(int32_t row) { ColourRow(row, forms::colour_white, forms::colour_black); }

void Grid::RefreshRows() {
  forms::CellGrid &grid = cells();
  grid.put_FirstShownLine(grid.get_FirstShownLine());
}

void Grid::ForgetPastedCell(int32_t row, int32_t column) {
  try {
    std::shared_ptr<PastedRowData> pasted = mPastedRows ? mPastedRows->Item(row) : nullptr;
    if (!pasted) return;
    pasted->RemoveColValue(com::Variant(column));
    // An entry without columns must go, because IsDirty counts entries and would still report
    // changes.
    if (pasted->NumberColumns() == 0) mPastedRows->Remove(row);
  } catch (const com::Error &) {
  }
}

void Grid::ClearErrorCell(int32_t row, int32_t column) {
  if (row != mErrorRow || column != mErrorColumn) return;
  // Cleared before the refresh, so that lines coloured from here on no longer get the error
  // colours.
  mErrorRow = mErrorColumn = -1;
  CommitRow(row);
  RefreshRows();
}

}  // namespace qorvgrid
