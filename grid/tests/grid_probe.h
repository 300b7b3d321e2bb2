// The grid's inner state and routines, as the tests read and set them.
#pragma once

#include <string>

#include "Grid.h"
#include "commands/popup_menu.h"

namespace qorvgrid {

// Gives tests direct access to the grid's members and routines. The accessors that return plain
// references hand out the live member, so an assignment changes the grid at once and nothing else
// in the grid is told of it. The probe holds no state of its own.
class GridProbe {
 public:
  explicit GridProbe(Grid &grid) : grid_(grid) {}
  int32_t &row_count() { return grid_.mRowCount; }
  // The first line of the group of inserted lines, or -1 when there is no such group.
  int32_t &insertion_point() { return grid_.mInsertionPoint; }
  // The row and column of the marked error are -1 when no cell is marked.
  int32_t &error_row() { return grid_.mErrorRow; }
  int32_t &error_column() { return grid_.mErrorColumn; }
  int32_t &block_start() { return grid_.mBlockStart; }
  com::Variant &block_row_ids() { return grid_.mBlockRowIDs; }
  com::Variant &block_values() { return grid_.mBlockValues; }
  bool &change_warning_shown() { return grid_.mChangeWarningShown; }
  bool &no_commit() { return grid_.mNoCommit; }
  bool &skip_next_edit() { return grid_.mSkipNextEdit; }
  bool &debug_mode() { return grid_.mDebugMode; }
  // Returned by value, so a test can read this column but not set it.
  int32_t auto_fill_column() const { return grid_.mAutoFillColumn; }
  const std::string &possible_domains() const { return grid_.mPossibleDomains; }
  // The four buffers are reached through pointers that are dereferenced without a check, so the
  // grid must have created them before a test asks.
  DirtyRows &updated() { return *grid_.mUpdatedRows; }
  DirtyRows &added() { return *grid_.mAddedRows; }
  DirtyRows &inserted() { return *grid_.mInsertedRows; }
  PastedRows &pasted() { return *grid_.mPastedRows; }
  qv::IRecordPath &record_path() { return *grid_.mRecordPath; }
  // Hands out the owning pointer itself, so a test can see whether it is empty, reset it or put
  // another object in its place.
  std::unique_ptr<TagAutoFill> &tag_auto_fill() { return grid_.tag_auto_fill_; }
  GridPopupMenu &popup() { return *grid_.mnuPopup_; }

  int32_t TableRowCount() const { return grid_.TableRowCount(); }
  int32_t GridRowCount() const { return grid_.GridRowCount(); }
  int32_t NewRowIndex() const { return grid_.NewRowIndex(); }
  bool IsInsertedRow(int32_t row) const { return grid_.IsInsertedRow(row); }
  bool IsTableRow(int32_t row) const { return grid_.IsTableRow(row); }
  int32_t TableRowOfGridRow(int32_t row) const { return grid_.TableRowOfGridRow(row); }
  int32_t TopRowShowingNewRow() { return grid_.TopRowShowingNewRow(); }
  void ResetEditBuffers() { grid_.ResetEditBuffers(); }
  // Passes four empty arguments, so tests reach only the form of the call that gives no values.
  void SetRowCountAndTop() { grid_.SetRowCountAndTop({}, {}, {}, {}); }
  int32_t BlockSize() { return grid_.BlockSize(); }
  void SaveColumnWidth(int32_t column) { grid_.SaveColumnWidth(column); }
  void ResetColumnWidths() { grid_.ResetColumnWidths(); }
  void SetFrameCaptionFromTemplate(qv::IRecordPath &path) { grid_.SetFrameCaptionFromTemplate(path); }
  // The description is a fixed text; only the source varies between calls.
  std::string ServerErrorText(const std::string &source) { return grid_.ServerErrorText("description", source); }
  // Enters below the toolbar control: the key alone selects the command, without looking at
  // whether the button is enabled.
  void ToolbarClick(const std::string &key) { grid_.OnToolbarButtonClick(key); }
  int32_t ColumnAtX(float x) { return grid_.ColumnAtX(x); }
  int32_t RowAtY(float y) { return grid_.RowAtY(y); }
  // This and the next query pass a fixed 0 as the argument.
  bool CanPaste() { return grid_.CanPaste(0); }
  bool CanEditTagProperties() { return grid_.CanEditTagProperties(0); }
  bool CanInsertRows() { return grid_.CanInsertRows(); }
  bool CanDeleteRows() { return grid_.CanDeleteRows(); }
  bool CanCutRows(bool show_message) { return grid_.CanCutRows(show_message); }
  bool IsWholeRowSelection() { return grid_.IsWholeRowSelection(); }
  void InsertTableRows(int32_t row, int32_t count) { grid_.InsertTableRows(row, count); }
  void InsertAddedRows(int32_t row, int32_t count) { grid_.InsertAddedRows(row, count); }
  void ShiftAddedRowsDown(int32_t row, int32_t shift) { grid_.ShiftAddedRowsDown(row, shift); }
  void ShiftInsertedRowsUp(int32_t from, int32_t to, int32_t count) { grid_.ShiftInsertedRowsUp(from, to, count); }
  int32_t DeleteTableRows() { return grid_.DeleteTableRows(); }
  void DeleteSelected() { grid_.DeleteSelected(); }

 private:
  // A reference, so the grid must outlive the probe, and a probe cannot be assigned to another
  // grid.
  Grid &grid_;
};

}  // namespace qorvgrid
