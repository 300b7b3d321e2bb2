// QorvRecordGrid.Grid: one configuration table in a cell grid, edited through edit buffers and
// written back through the grid's own server object. This file holds the control's state, its
// persisted properties, its life in a container and its server connection; the Parts of the
// control that load, page, edit and save build on them.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "DirtyRows.h"
#include "PastedRows.h"
#include "com/object.h"
#include "event_queue.h"
#include "grid_surface.h"
#include "host/control_site.h"
#include "interfaces/block_write.h"
#include "interfaces/fields.h"
#include "interfaces/host_plugins.h"
#include "interfaces/record_grid.h"
#include "interfaces/record_path.h"
#include "interfaces/string_processing.h"
#include "server_connection.h"
#include "tag_auto_fill.h"

namespace qorvgrid {

inline constexpr int32_t default_dirty_back_colour = 0x80FFFF;
inline constexpr int32_t default_dirty_fore_colour = static_cast<int32_t>(0x80000012u);
inline constexpr int32_t default_error_back_colour = 0xFF;
inline constexpr int32_t default_error_fore_colour = 0xFFFFFF;

// What handles the hub's events: nothing yet, until the grid follows other clients' changes.
class GridEventHandlers final : public com::Object<GridEventHandlers, qv::QorvEventSinkBase> {};

class GridProbe;
class GridPopupMenu;
struct BlockRows;

class Grid final
    : public com::Object<Grid, qv::I_Grid, host::ISitedControl, qv::ICWPlugIn, qv::IBlockStatus> {
 public:
  Grid();
  ~Grid() override;

  // _Grid
  void SetGrid(const com::Variant &Path, const com::Variant &RecordPath, const com::Variant &StartingRowID,
               const com::Variant &ForceRefresh) override;
  std::string get_Qorv() override { return mQorv; }
  void put_Qorv(std::string &directory) override;
  int32_t get_DirtyRowBackColor() override { return mDirtyRowBackColor; }
  void put_DirtyRowBackColor(int32_t colour) override { mDirtyRowBackColor = colour; }
  int32_t get_ErrorBackColor() override { return mErrorBackColor; }
  void put_ErrorBackColor(int32_t colour) override { mErrorBackColor = colour; }
  int32_t get_ErrorForeColor() override { return mErrorForeColor; }
  void put_ErrorForeColor(int32_t colour) override { mErrorForeColor = colour; }
  int32_t get_DirtyRowForeColor() override { return mDirtyRowForeColor; }
  void put_DirtyRowForeColor(int32_t colour) override { mDirtyRowForeColor = colour; }
  bool IsDirty() override;
  int32_t Save() override;
  bool get_ReadOnly() override { return mReadOnly; }
  void put_ReadOnly(bool &read_only) override { mReadOnly = read_only; }
  void SetFieldToReadOnly(const com::Variant &FieldName, const com::Variant &ColumnIndex) override;
  void SetFieldToReadWrite(const com::Variant &FieldName, const com::Variant &ColumnIndex) override;
  bool get_DisableToolbar() override { return mDisableToolbar; }
  void put_DisableToolbar(bool &disable) override;
  void ClearSelected() override;
  void SetAutoFillField(const com::Variant &FieldName, const com::Variant &ColumnIndex,
                        const com::Variant &AutoFillValue, const com::Variant &SetToReadOnly) override;

  // ICWPlugIn: the workbench's calls.
  void ClearProperties() override;
  float DesiredHeightTwips() override { return mDesiredHeight; }
  float DesiredWidthTwips() override { return mDesiredWidth; }
  std::string GetLastError() override { return std::string(); }
  com::Variant GetProperty(const std::string &name) override;
  com::Variant GetRequiredPropertiesList() override;
  int32_t get_hWnd() override { return mHWnd; }
  void SetProperty(const std::string &name, const com::Variant &value) override;
  int32_t SetObject(const com::Ptr<com::IDispatch> &) override { return 0; }
  int32_t Show() override;
  void QueryUnload(int32_t &cancel, int32_t unload_mode) override;
  void QuerySynchronize(int32_t &cancel, const std::string &synch_key, int32_t sync_style) override;
  void SetCWFrame(const com::Ptr<com::IDispatch> &frame) override;
  void DoSynchronize() override;
  std::string get_CaptionTemplateString() override { return mCaptionTemplate; }
  void put_CaptionTemplateString(const std::string &value) override { mCaptionTemplate = value; }

  // IBlockStatus: the server's progress during a block call of this grid.
  void BlockStatus(com::Variant &MinVal, com::Variant &MaxVal, com::Variant &CurrentVal,
                   com::Variant &BlockDescription1, com::Variant &BlockDescription2) override;
  void BlockStatusBegin(com::Variant &MinVal, com::Variant &MaxVal, com::Variant &CurrentVal,
                        com::Variant &BlockDescription1, com::Variant &BlockDescription2) override;
  void BlockStatusEnd() override { CloseWriteProgress(); }

  // The container's calls.
  void SetSite(host::ControlSite *site) override;
  void InitProperties() override;
  void ReadProperties(const host::PropertyBag &bag) override;
  void WriteProperties(host::PropertyBag &bag) override;
  forms::UserControl *surface() override { return surface_.get(); }

  // Connects the server once (the table's load and the host's Show do); errors reach the caller.
  void ConnectServer();
  // The toolbar's visibility follows DisableToolbar, its buttons' states the commands' tests.
  void UpdateToolbar();

  // What the grid's other parts and the tests read.
  GridSurface *grid_surface() const { return surface_.get(); }
  int32_t window_handle() const { return mHWnd; }
  float desired_height() const { return mDesiredHeight; }
  float desired_width() const { return mDesiredWidth; }
  bool collaborators_made() const { return static_cast<bool>(mUpdatedRows); }
  ServerConnection &server() { return connection_; }
  EventQueue &events() { return queue_; }
  bool debug_mode() const { return mDebugMode; }

 private:
  friend class GridProbe;
  void CreateCollaborators();
  void Resize();
  void Terminate();
  forms::CellGrid &cells() { return surface_->grdCells; }
  static std::string OwnText(int32_t id);

  // The lines: table rows (inserted rows among them), added rows, the new-row line.
  int32_t TableRowCount() const;
  int32_t GridRowCount() const;
  int32_t NewRowIndex() const;
  bool IsInsertedRow(int32_t row) const;
  bool IsTableRow(int32_t row) const;
  int32_t TableRowOfGridRow(int32_t row) const;
  com::Variant BlankRowValues() const;
  void ResetEditBuffers();
  void ResetChangeWarning();
  void DeselectCells();
  int32_t TopVisibleRow();
  int32_t TopRowShowingRow(int32_t row);
  int32_t TopRowShowingNewRow();
  void SetRowCountAndTop(std::optional<int32_t> RowCount, std::optional<int32_t> TopRow,
                         std::optional<int32_t> ShowRow, std::optional<int32_t> LeftColumn);
  bool CancelWhileMessageShown(int16_t &cancel);

  // Loading a table and its columns.
  void LoadTableInfo();
  int32_t PositionOfRow(const std::string &row_id);
  void RestorePath(const std::string &text);
  std::string LastTableName();
  std::string FirstTableName();
  void SetupColumns();
  // The loaded table's columns on a cell grid (the visible one, or the print table, whose tag
  // keys are listed without apostrophes); answers the columns the rows' values stand in.
  std::vector<int32_t> LayOutColumns(forms::CellGrid &grid, bool quoted_tag_keys);
  std::string ChoiceList(qv::IField &field, bool tag_keys);
  int32_t DefaultColumnWidth(qv::IField &field);
  int32_t FindColumn(const std::string &name);
  int32_t ColumnNamed(const com::Variant &FieldName, const com::Variant &ColumnIndex);
  bool IsFieldColumn(int32_t column) const;
  com::Variant SavedColumnWidths(const std::string &table);
  void SaveColumnWidth(int32_t column);
  void ResetColumnWidths();
  std::string ServerErrorText(const std::string &Description, const std::string &Source);

  // The host's frame: what the grid answers before it closes or follows another record.
  void FinishCellEdit();
  // The question before unsaved edits would be lost: Cancel (0 to go on, else the value to
  // keep the frame with) after the user's answer and, for Yes, the save.
  int32_t AskToSaveChanges(int32_t refused);
  void SetFrameCaptionFromTemplate(qv::IRecordPath &path);

  // Saving: three passes of block writes, their arrays, and what the written rows change.
  bool WriteUpdatedRows();
  bool WriteAddedRows();
  bool WriteInsertedRows();
  // One pass over its gathered rows; false when it stopped at a refused row.
  enum class WritePass { update, add, insert };
  bool WriteBlock(WritePass pass, BlockRows &rows, std::string row_id_after);
  void GatherUpdatedRows(BlockRows &rows);
  void GatherPastedRows(BlockRows &rows, const com::Variant &grid_rows);
  void GatherBufferedRows(BlockRows &rows, DirtyRows &buffer);
  com::Variant PastedCellsOf(int32_t row);
  void ApplyUpdateResults(const BlockRows &rows, int32_t first, int32_t last);
  void ApplyAddResults(const BlockRows &rows, int32_t first, int32_t last);
  void ApplyInsertResults(const BlockRows &rows, int32_t first, int32_t last, const std::string &row_id_after);
  void ForgetWrittenRow(const std::string &row_id, int32_t row);
  void StoreLoadedRowValues(int32_t index, const com::Variant &values);
  bool IsRowShown(int32_t row);
  std::string MakeBlockIdentifier();
  void ShowBusyPointers();
  void RestorePointers();
  // The loaded block: a row put after block index AfterIndex, and the block index of a row.
  void InsertLoadedRow(const com::Variant &RowValues, const std::string &RowID, int32_t AfterIndex);
  void RemoveLoadedRow(int32_t Index);
  // The block counter one up, for the next pass or delete.
  void CountBlock();
  int32_t LoadedIndexOf(const std::string &row_id);

  // Write errors: what the user is told of a refused row, and the next step of the pass.
  static constexpr int32_t resume_pass = 2, stop_pass = 4;
  int32_t ShowWriteError(int32_t number, const std::string &description, const BlockRows &rows, int32_t last_index,
                         const std::string &ErrorField, const std::string &ErrorValue,
                         const std::string &ErrorMessage);
  bool DefineMissingTag(const std::string &tag_name, const std::string &field_name);
  void CloseWriteProgress();

  // Paging: the loaded block of rows.
  int32_t BlockSize();
  int32_t RowsInBlock();
  int32_t BlockIndexOfRow(int32_t row) const;
  // Fetches the block that holds the table line's row when it is not loaded.
  void LoadBlockFor(int32_t row);
  void FetchRowBlock(com::Variant &StartingRowPosition);

  // Editing: what a line shows, when it changed, and its commit into the buffers.
  enum class LineChange { unchanged, changed, unknown };
  LineChange CompareRow(int32_t row);
  std::string RowIDOfRow(int32_t row);
  bool IsRowDirty(int32_t row);
  void CommitRow(int32_t row);
  void ForgetRow(int32_t row);
  void FinishEditAndCommit();
  void LeaveRow(int32_t row);
  void ColourRow(int32_t row, int32_t back, int32_t fore);
  void ColourRowDirty(int32_t row);
  void ColourRowNormal(int32_t row);
  void OnCurrentRowChanged(int32_t row);
  void ShowNewRowLine();
  void ShowTableRow(int32_t row);
  void ShowAddedRow(int32_t row);
  void ShowInsertedRow(int32_t row);
  // Writes a row's values (element 1 on) into the columns they stand in.
  void WriteRowValues(int32_t row, const com::Variant &values);
  int32_t ValueCount() const { return static_cast<int32_t>(value_columns_.size()); }
  void ShowPastedCells(int32_t row);
  void RefreshRows();
  void ForgetPastedCell(int32_t row, int32_t column);
  void ClearErrorCell(int32_t row, int32_t column);

  // Printing: the print command, and the print table laid out and filled from the server.
  void PrintSequence();
  void PrintTable();
  void PreparePrintColumns();
  void PreparePrintRows();
  void ClearPrintTable();
  void SetPrintButtonEnabled(bool enabled);

  // The cell grid's events.
  void ConnectCellGridEvents();
  void MoveTo(int32_t line);
  void CellTextChanged(int32_t row, int32_t column);
  void BeforeCellEdit(int16_t &cancel);
  void EditorKeyDown(int16_t &key);
  void SelectionClicked(int32_t line, int32_t column);
  void ShowTagAutoFill();

  // The selection and the clipboard.
  void GetSelection(int32_t &TopRow, int32_t &LeftColumn, int32_t &BottomRow, int32_t &RightColumn,
                    bool &HasSelection);
  void SelectRowsFromHeader(int32_t Row, int16_t Shift);
  void SelectColumnsFromHeader(int32_t Column, int16_t Shift);
  void ExtendSelectionTo(int32_t Row, int32_t Column);
  std::string SelectionAsText(std::string &ColumnSeparator, std::string &RowSeparator);
  void CopySelection();
  void CutSelection();
  void PasteFromClipboard();
  bool ClipboardHolds(const com::Variant &names, const std::string &format);
  std::string NodeClipboardToText(const std::string &Data, int32_t MaxRows, std::string &ColumnSeparator,
                                  std::string &RowSeparator);
  std::vector<std::string> InGridColumns(std::vector<std::string> texts) const;
  bool IsValueColumn(int32_t column) const;
  static std::vector<std::vector<std::string>> SplitPastedText(const std::string &Text);
  void PasteText(const std::string &Text, int32_t Row, int32_t Column);

  // Inserting rows and undo: the kinds of the selected lines, blank lines put among the table's
  // rows or the added rows, and the lines that move with them.
  struct RowRange {
    int32_t Row1 = 0, Col1 = 0, Row2 = 0, Col2 = 0;
    bool WholeRows = false;
  };
  RowRange SelectedRowRange();
  // The first and last selected lines; the current line for both when nothing is selected.
  void SelectedLines(int32_t &first, int32_t &last);
  bool IsWholeRowSelection() { return SelectedRowRange().WholeRows; }
  bool SelectionMixesRowKinds();
  bool SelectionIsTableRows();
  bool SelectionIsInsertedRows();
  bool SelectionIsAddedRows();
  bool SelectionEndsOnNewRow();
  void InsertRows();
  void InsertTableRows(int32_t Row, int32_t Count);
  void InsertAddedRows(int32_t Row, int32_t Count);
  void ShiftAddedRowsDown(int32_t FromRow, int32_t Shift) { ShiftRowsDown(*mAddedRows, "R", FromRow, Shift); }
  void ShiftInsertedRowsDown(int32_t FromRow, int32_t Shift) { ShiftRowsDown(*mInsertedRows, "I", FromRow, Shift); }
  void ShiftAddedRowsUp(int32_t FromRow, int32_t ToRow, int32_t Count) {
    ShiftRowsUp(*mAddedRows, "R", FromRow, ToRow, Count);
  }
  void ShiftInsertedRowsUp(int32_t FromRow, int32_t ToRow, int32_t Count) {
    ShiftRowsUp(*mInsertedRows, "I", FromRow, ToRow, Count);
  }
  void ShiftRowsDown(DirtyRows &buffer, const std::string &letter, int32_t FromRow, int32_t Shift);
  void ShiftRowsUp(DirtyRows &buffer, const std::string &letter, int32_t FromRow, int32_t ToRow, int32_t Count);
  // The pasted cells of the table lines first to last moved by delta lines, in an order that
  // never lands on a line still to move.
  void MovePastedTableLines(int32_t first, int32_t last, int32_t delta);
  bool CanInsertRows();
  void UndoRows();

  // Deleting rows: cells cleared, unsaved lines dropped, table rows deleted through the server.
  void DeleteSelected();
  void ClearSelectedCells(const RowRange &range);
  int32_t DeleteTableRows();
  void ApplyDeleteResults(const com::Variant &Status, const com::Variant &RowIDs, const BlockRows &Rows, int32_t Start,
                          int32_t Last);
  void RemoveAddedRows(int32_t Row1, int32_t Row2);
  void RemoveInsertedRows(int32_t Row1, int32_t Row2);
  // Takes the lines Row1 to Row2 out of the buffer; the number of entries it held there.
  int32_t RemoveBufferedLines(DirtyRows &buffer, const std::string &letter, int32_t Row1, int32_t Row2);
  bool CanDeleteRows();
  bool CanCutRows(bool ShowMessage);

  // Commands: the toolbar, the popup menu and the keys, and what enables them.
  struct Command;
  static const std::vector<Command> &Commands();
  static const Command *CommandOfKey(const std::string &key);
  static const Command *CommandOfPopupTag(const std::string &tag);
  bool CommandEnabled(const Command &command);
  // Runs what the user asked for; an error it raises is told in a box, and the grid paints and
  // points as before.
  void RunCommand(const std::function<void()> &command);
  void ConnectCommandEvents();
  void OnToolbarButtonClick(const std::string &key);
  void OnPopupItemClick(int16_t index);
  void OnGridMouseDown(int16_t button, int16_t shift, float x, float y);
  void OnGridMouseUp(int16_t button, int16_t shift, float x, float y);
  void OnGridKeyDown(int16_t &key, int16_t shift);
  void BuildPopupMenu();
  int32_t ColumnAtX(float x);
  int32_t RowAtY(float y);
  int32_t FirstShownColumnPlus(int32_t offset);
  int32_t FirstShownRowPlus(int32_t offset);
  bool IsCellInSelection(int32_t row, int32_t column);
  bool CanPaste(int32_t);
  bool CanEditTagProperties(int32_t);
  void UndoTable();

  host::ControlSite *site_ = nullptr;
  std::unique_ptr<GridSurface> surface_;
  // On the surface, so gone before it.
  std::unique_ptr<GridPopupMenu> mnuPopup_;
  // The surface's handle, taken once: the block identifiers and the frame caption name the
  // grid by it for its whole life.
  int32_t mHWnd = 0;

  // Persisted.
  std::string mQorv;
  bool mDebugMode = false, mDisableToolbar = false;
  int32_t mDirtyRowBackColor = 0, mDirtyRowForeColor = 0, mErrorBackColor = 0, mErrorForeColor = 0;

  // Plug-in state.
  std::string mPath, mRowID, mQorvProperty, mMode, mCaptionTemplate;
  float mDesiredHeight = 0, mDesiredWidth = 0;
  com::Ptr<qv::ICWFrame> mFrame;

  // Server connection.
  EventQueue queue_;
  ServerConnection connection_{queue_, com::make<GridEventHandlers>()};
  com::Variant mTagAttributes;
  std::unique_ptr<TagAutoFill> tag_auto_fill_ = std::make_unique<NoTagAutoFill>();

  // Collaborators, made once in user mode.
  com::Ptr<qv::IRecordPath> mRecordPath, mScratchPath;
  com::Ptr<qv::IStringProcessing> mStringProcessing;
  com::Variant mClipBoard;
  std::unique_ptr<DirtyRows> mUpdatedRows, mAddedRows, mInsertedRows;
  std::unique_ptr<PastedRows> mPastedRows;

  // The loaded table and block of rows.
  com::Ptr<qv::IFields> mFields;
  com::Variant mChildTables, mBlockValues, mBlockRowIDs;
  // The columns that the rows' values stand in, in order: a field of tag information bears the
  // name of its tag field and has no value in the rows the server answers or writes.
  std::vector<int32_t> value_columns_;
  // The cell grid's font, which the columns' widths are measured in.
  forms::Font mFont;
  // A failed fetch was told; the next ones are not, until one succeeds or a table is loaded.
  bool fetch_error_shown_ = false;
  int32_t mFieldCount = 0, mRowCount = 0, mBlockStart = 0;
  std::string mTableTitle, mPossibleDomains;
  // The first failure of the print run that the user is told of.
  std::optional<com::Error> mPrintFailure;
  bool mLoading = false;

  // Other state.
  bool mReadOnly = false;
  int32_t mAutoFillColumn = -1;
  std::string mAutoFillValue;
  int32_t mInsertionPoint = -1;
  bool mSettingRowCount = false;
  int32_t mErrorRow = -1, mErrorColumn = -1;
  com::Variant mBlockCounter;
  bool mChangeWarningShown = false, mSkipNextEdit = false, mNoCommit = false;
  int16_t mLastMouseShift = 0;
  std::string mFindField, mFindFieldTitle, mLastFindField, mLastFoundRowID, mLastFindText;
};

}  // namespace qorvgrid
