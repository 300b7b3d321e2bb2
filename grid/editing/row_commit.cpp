// When a line counts as changed, and how a changed line goes into the edit buffers when the
// user leaves it (or leaves them, when its edits were taken back).
#include <string>

#include "Grid.h"
#include "com/array.h"
#include "com/basic.h"
#include "com/error.h"

namespace qorvgrid {
namespace {

template <class Buffer>
bool holds_entries(const std::unique_ptr<Buffer> &buffer) {
  return buffer && buffer->Count() > 0;
}

}  // namespace

bool Grid::IsDirty() {
  return holds_entries(mAddedRows) || holds_entries(mInsertedRows) || holds_entries(mPastedRows) ||
         holds_entries(mUpdatedRows);
}

std::string Grid::RowIDOfRow(int32_t row) {
  try {
    return cells().get_CellText(row, mFieldCount);
  } catch (const com::Error &) {
    return std::string();
  }
}

Grid::LineChange Grid::CompareRow(int32_t row) {
  try {
    forms::CellGrid &grid = cells();
    if (row == NewRowIndex()) {
      // Read-only columns (an auto-fill column among them) hold nothing the user typed.
      for (int32_t c = 0; c < mFieldCount; ++c) {
        if (grid.get_ColumnEditMode(c) == forms::cell_read_only) continue;
        if (!com::Trim(grid.get_CellText(row, c)).empty()) return LineChange::changed;
      }
      return LineChange::unchanged;
    }
    if (row >= TableRowCount() || IsInsertedRow(row)) return LineChange::changed;
    const int32_t index = BlockIndexOfRow(row);
    if (!mBlockValues.is_array() || index < 1 || index > mBlockValues.array().ubound()) return LineChange::unknown;
    const com::Variant loaded = mBlockValues.array().get({index});
    const com::Array &values = loaded.array();
    const int32_t last = std::min(ValueCount(), values.ubound());
    for (int32_t k = 1; k <= last; ++k) {
      if (grid.get_CellText(row, value_columns_[k - 1]) != com::CStr(values.get({k}))) return LineChange::changed;
    }
    return LineChange::unchanged;
  } catch (const com::Error &) {
    return LineChange::unknown;
  }
}

bool Grid::IsRowDirty(int32_t row) { return CompareRow(row) == LineChange::changed; }

void Grid::CommitRow(int32_t row) {
  // Without buffers (a control that made no collaborators) nothing can be kept.
  if (mNoCommit || !mAddedRows || !mInsertedRows || !mUpdatedRows) return;
  com::Array values(com::VarType::Variant, {{0, ValueCount()}});
  forms::CellGrid &grid = cells();
  for (int32_t k = 1; k <= ValueCount(); ++k) values.set({k}, com::Variant(grid.get_CellText(row, value_columns_[k - 1])));
  const std::string key = RowIDOfRow(row);
  values.set({0}, com::Variant(key));
  const com::Variant line(std::move(values));
  const std::string sequence = std::to_string(row);
  try {
    if (row == NewRowIndex()) {
      mAddedRows->Add("R" + sequence, sequence, line);
    } else if (mAddedRows->Item(key)) {
      mAddedRows->Add(key, sequence, line);
    } else if (mInsertedRows->Item(key)) {
      mInsertedRows->Add(key, sequence, line);
    } else {
      // A table row whose identifier cell is blank makes no entry.
      mUpdatedRows->Add(key, sequence, line);
    }
  } catch (const com::Error &) {
  }
}

void Grid::ForgetRow(int32_t row) {
  try {
    if (mUpdatedRows) mUpdatedRows->Remove(RowIDOfRow(row));
  } catch (const com::Error &) {
  }
}

void Grid::FinishEditAndCommit() {
  forms::CellGrid &grid = cells();
  if (grid.editing()) grid.EndEditing();
  const int32_t row = grid.get_CurrentLine();
  if (row >= 0 && IsRowDirty(row)) CommitRow(row);
}

void Grid::LeaveRow(int32_t row) {
  const LineChange change = CompareRow(row);
  // A table row that cannot be compared (its row left the loaded block, or a read failed) is
  // kept as changed: dropping it would lose what the user typed. The new-row line is never kept
  // so, which would append a blank row.
  if (change == LineChange::changed || (change == LineChange::unknown && row != NewRowIndex())) {
    CommitRow(row);
  } else {
    ForgetRow(row);
  }
  tag_auto_fill_->Hide();
}

}  // namespace qorvgrid
