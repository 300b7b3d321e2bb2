// Delete: the selected cells cleared, or whole unsaved lines dropped from the buffers, or whole
// table lines deleted in the table at once through the server (only while nothing is unsaved).
// Cut copies first and then deletes the same way.
#include <string>

#include "Grid.h"
#include "saving/block_rows.h"
#include "com/array.h"
#include "com/basic.h"
#include "com/error.h"
#include "com/prompt.h"
#include "ignoring_errors.h"
#include "painting_off.h"
#include "row_sequence.h"

namespace qorvgrid {
namespace {

constexpr int32_t many_deleted_rows = 50;
constexpr int32_t row_deleted = 1;

}  // namespace

void Grid::DeleteSelected() {
  // A read-only grid keeps its cells: cleared ones would be written by the next Save.
  if (mReadOnly) return;
  // A line typed into and not yet left counts as unsaved before anything goes.
  FinishEditAndCommit();
  {
    PaintingOff painting(cells());
    const RowRange range = SelectedRowRange();
    if (!range.WholeRows) {
      ClearSelectedCells(range);
    } else if (range.Row1 < TableRowCount()) {
      if (IsInsertedRow(range.Row1)) {
        ignoring_errors([&] { RemoveInsertedRows(range.Row1, range.Row2); });
        ignoring_errors([&] { SetRowCountAndTop(GridRowCount(), TopVisibleRow(), {}, {}); });
      } else {
        ignoring_errors([&] { DeleteTableRows(); });
        ignoring_errors([&] { RefreshRows(); });
      }
    } else {
      ignoring_errors([&] { RemoveAddedRows(range.Row1, range.Row2); });
      ignoring_errors([&] { SetRowCountAndTop(GridRowCount(), TopRowShowingNewRow(), {}, {}); });
    }
    DeselectCells();
  }
  ShowTagAutoFill();
}

void Grid::ClearSelectedCells(const RowRange &range) {
  forms::CellGrid &grid = cells();
  const int32_t current = grid.get_CurrentLine(), top = TopVisibleRow();
  for (int32_t row = range.Row1; row <= range.Row2; ++row) {
    const int32_t shown_top = TopVisibleRow();
    if (row < shown_top || row > shown_top + grid.ShownLineCount() - 1) {
      // The line is shown (its block fetched) by becoming current.
      ShowBusyPointers();
      grid.put_CurrentLine(row);
    }
    for (int32_t column = range.Col1; column <= range.Col2; ++column) {
      grid.put_CellText(row, column, "");
      ForgetPastedCell(row, column);
    }
    if (IsRowDirty(row)) {
      CommitRow(row);
      ColourRowDirty(row);
    } else {
      ColourRowNormal(row);
    }
  }
  if (grid.get_CurrentLine() != current && current >= 0) grid.put_CurrentLine(current);
  if (TopVisibleRow() != top) grid.put_FirstShownLine(top);
  RestorePointers();
}

int32_t Grid::DeleteTableRows() {
  if (!CanDeleteRows()) return 1;
  const std::string title = OwnText(1032);
  if (com::prompt::msgbox(OwnText(1035), com::prompt::yes_no | com::prompt::icon_question, title) !=
      com::prompt::yes) {
    return 0;
  }
  int32_t top = 0, left = 0, bottom = 0, right = 0;
  bool selected = false;
  GetSelection(top, left, bottom, right, selected);
  if (!selected) return 1;
  const int32_t count = bottom - top + 1;
  com::Array row_ids(com::VarType::Variant, {{0, count}});
  // The grid rows as the write passes keep them, for the error shown.
  BlockRows rows;
  for (int32_t row = top; row <= bottom; ++row) {
    std::string row_id = RowIDOfRow(row);
    if (com::Trim(row_id).empty()) {
      cells().put_CurrentLine(row);
      row_id = RowIDOfRow(row);
    }
    row_ids.set({row - top + 1}, com::Variant(row_id));
    rows.GridRows.push_back(com::Variant(row));
  }
  const com::Variant ids(std::move(row_ids));
  mErrorRow = mErrorColumn = -1;
  com::Variant status;
  const int32_t start = 1;
  int32_t last = 0, number = 0;
  std::string message, description;
  try {
    CountBlock();
    ShowBusyPointers();
    {
      EventQueue::Busy waiting(queue_);
      qv::ICdbBlockWrite *server = connection_.block_write().get();
      if (server == nullptr) com::raise(com::err::object_not_set);
      com::Ptr<qv::IBlockStatus> progress(this);
      number = server->DeleteBlock(com::Variant(MakeBlockIdentifier()), mRecordPath, status, ids, com::Variant(start),
                                   last, message, progress);
    }
    if (number == 0) {
      ApplyDeleteResults(status, ids, rows, start, last);
      SetRowCountAndTop({}, TopVisibleRow(), {}, {});
    }
  } catch (const com::Error &error) {
    number = error.number();
    description = error.description();
  }
  CloseWriteProgress();
  RestorePointers();
  if (number == 0) return 0;
  // The rows deleted before the failure leave the grid; the failed one and those after it stay.
  ignoring_errors([&] { ApplyDeleteResults(status, ids, rows, start, last); });
  ignoring_errors([&] { SetRowCountAndTop({}, TopVisibleRow(), {}, {}); });
  if (description.empty()) description = std::string(com::error_text(number));
  ShowWriteError(number, description, rows, last, "", "", message);
  return 1;
}

void Grid::ApplyDeleteResults(const com::Variant &Status, const com::Variant &RowIDs, const BlockRows &Rows,
                              int32_t Start, int32_t Last) {
  if (Last - Start > many_deleted_rows) ShowBusyPointers();
  int32_t outside_block = 0;
  for (int32_t i = Start; i <= Last && Status.is_array(); ++i) {
    ignoring_errors([&] {
      if (com::CLng(Status.array().get({i})) != row_deleted) return;
      const std::string row_id = com::CStr(RowIDs.array().get({i}));
      ForgetWrittenRow(row_id, com::CLng(Rows.GridRows.at(static_cast<size_t>(i))));
      const int32_t index = LoadedIndexOf(row_id);
      if (index > 0) RemoveLoadedRow(index);
      else ++outside_block;
      --mRowCount;
    });
  }
  // Rows deleted above the block move its rows up by their number, which its start does not
  // show: the block is fetched again where it no longer starts the table.
  if (outside_block > 0 && mBlockStart != 1) mBlockStart = 0;
  RefreshRows();
  RestorePointers();
}

void Grid::RemoveAddedRows(int32_t Row1, int32_t Row2) {
  const std::shared_ptr<RowData> last = mAddedRows->LastItem();
  RemoveBufferedLines(*mAddedRows, "R", Row1, Row2);
  if (last) ignoring_errors([&] { ShiftAddedRowsUp(Row2 + 1, sequence_line(*last), Row2 - Row1 + 1); });
}

void Grid::RemoveInsertedRows(int32_t Row1, int32_t Row2) {
  const std::shared_ptr<RowData> last = mInsertedRows->LastItem(), last_added = mAddedRows->LastItem();
  const int32_t table_lines = TableRowCount(), group_end = mInsertionPoint + mInsertedRows->Count() - 1;
  const int32_t removed = RemoveBufferedLines(*mInsertedRows, "I", Row1, Row2);
  if (last) ignoring_errors([&] { ShiftInsertedRowsUp(Row2 + 1, sequence_line(*last), Row2 - Row1 + 1); });
  // The table lines after the group and the added rows stand as many lines higher as inserted
  // rows went, and their pasted cells must go with them.
  MovePastedTableLines(group_end + 1, table_lines - 1, -removed);
  if (last_added && removed > 0) {
    ignoring_errors([&] { ShiftAddedRowsUp(table_lines, sequence_line(*last_added), removed); });
  }
  if (mInsertedRows->Count() <= 0) mInsertionPoint = -1;
}

int32_t Grid::RemoveBufferedLines(DirtyRows &buffer, const std::string &letter, int32_t Row1, int32_t Row2) {
  int32_t removed = 0;
  for (int32_t row = Row1; row <= Row2; ++row) {
    ignoring_errors([&] {
      std::shared_ptr<RowData> entry = buffer.Item(letter + std::to_string(row));
      if (!entry) return;
      mPastedRows->Remove(row);
      buffer.Remove(entry->RowID);
      ++removed;
    });
  }
  return removed;
}

bool Grid::CanDeleteRows() {
  if (mReadOnly) return false;
  // Clearing cells is always allowed.
  if (!SelectedRowRange().WholeRows) return true;
  if (SelectionMixesRowKinds()) return false;
  if (!IsDirty()) return !SelectionEndsOnNewRow();
  // Table rows are deleted only while nothing is unsaved.
  if (SelectionIsTableRows() || SelectionEndsOnNewRow()) return false;
  if (SelectionIsInsertedRows()) return true;
  return SelectionIsAddedRows();
}

bool Grid::CanCutRows(bool ShowMessage) {
  const bool allowed = CanDeleteRows();
  if (!allowed && ShowMessage) com::prompt::msgbox(OwnText(1022), com::prompt::ok_only, OwnText(1032));
  return allowed;
}
}  // namespace qorvgrid
