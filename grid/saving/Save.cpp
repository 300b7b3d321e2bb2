// Save: the edit buffers written back in three passes of block calls (changed table rows,
// appended rows, inserted rows), each pass one call for all its rows and one more for the rest
// after each refused row it may resume at.
#include <string>

#include "Grid.h"
#include "block_rows.h"
#include "com/array.h"
#include "com/basic.h"
#include "com/error.h"
#include "painting_off.h"

namespace qorvgrid {

// Returns 0 when all three passes went through and 1 when one stopped; AskToSaveChanges lets the
// frame go on only on 0.
int32_t Grid::Save() {
  // A control without its surface or its buffers (not sited, or at design time) holds nothing.
  if (!surface_ || !mUpdatedRows || !mAddedRows || !mInsertedRows || !mPastedRows) return 0;
  ResetChangeWarning();
  // The line being typed must reach the buffers before the passes gather their rows from them.
  FinishEditAndCommit();
  int32_t result = 1;
  const int32_t current = cells().get_CurrentLine();
  {
    PaintingOff painting(cells());
    // A pass that stops keeps the later ones from running, so their rows stay unsaved for the next
    // Save.
    if (WriteUpdatedRows() && WriteAddedRows() && WriteInsertedRows()) {
      result = 0;
      if (current >= 0 && current < cells().get_LineCount()) cells().put_CurrentLine(current);
    }
  }
  UpdateToolbar();
  return result;
}

bool Grid::WriteUpdatedRows() {
  BlockRows rows;
  GatherUpdatedRows(rows);
  return WriteBlock(WritePass::update, rows, std::string());
}

bool Grid::WriteAddedRows() {
  BlockRows rows;
  GatherBufferedRows(rows, *mAddedRows);
  return WriteBlock(WritePass::add, rows, std::string());
}

bool Grid::WriteInsertedRows() {
  if (mInsertionPoint <= 0) return true;
  BlockRows rows;
  GatherBufferedRows(rows, *mInsertedRows);
  if (!WriteBlock(WritePass::insert, rows, RowIDOfRow(mInsertionPoint - 1))) return false;
  mInsertionPoint = -1;
  return true;
}

// Returns false only when ShowWriteError answers something other than resume_pass; a pass without
// rows counts as done.
bool Grid::WriteBlock(WritePass pass, BlockRows &rows, std::string row_id_after) {
  rows.seal(pass != WritePass::update);
  mErrorRow = mErrorColumn = -1;
  if (rows.count() == 0) return true;
  // One identifier for every call of the pass, so that the grid knows its own block events.
  CountBlock();
  // Rows count from 1. While last is 0, as when the first call throws early, the range from start
  // to last is empty.
  int32_t start = 1, last = 0;
  com::Ptr<qv::IBlockStatus> status(this);
  for (;;) {
    const com::Variant identifier(MakeBlockIdentifier());
    const com::Variant first(start);
    std::string field, value, message, description;
    ShowBusyPointers();
    int32_t result = 0;
    try {
      // Held for the server call alone: it ends with the try block, before results are applied or
      // an error is shown.
      EventQueue::Busy waiting(queue_);
      qv::ICdbBlockWrite *server = connection_.block_write().get();
      if (server == nullptr) com::raise(com::err::object_not_set);
      switch (pass) {
        case WritePass::update:
          result = server->UpdateBlock(identifier, mRecordPath, rows.RowStatus, rows.RowIDs, rows.Values, rows.Changed,
                                       rows.TagDefs, first, last, field, value, message, status);
          break;
        case WritePass::add:
          result = server->AddBlock(identifier, mRecordPath, rows.RowStatus, rows.NewRowIDs, rows.Values, rows.Changed,
                                    rows.TagDefs, first, last, field, value, message, status);
          break;
        case WritePass::insert:
          result = server->InsertBlock(identifier, mRecordPath, row_id_after, rows.RowStatus, rows.NewRowIDs, false,
                                       rows.Values, rows.Changed, rows.TagDefs, first, last, field, value, message,
                                       status);
          break;
      }
    } catch (const com::Error &error) {
      // From here a thrown error goes the same way as a returned code, but brings its own
      // description.
      result = error.number();
      description = error.description();
    }
    if (result != 0) {
      CloseWriteProgress();
      RestorePointers();
    }
    // Done after a failed call too, since rows ahead of the failure may already be written.
    switch (pass) {
      case WritePass::update:
        ApplyUpdateResults(rows, start, last);
        break;
      case WritePass::add:
        ApplyAddResults(rows, start, last);
        break;
      case WritePass::insert:
        ApplyInsertResults(rows, start, last, row_id_after);
        break;
    }
    RefreshRows();
    if (pass != WritePass::update) SetRowCountAndTop({}, TopVisibleRow(), {}, {});
    if (result == 0) break;
    if (description.empty()) description = std::string(com::error_text(result));
    if (ShowWriteError(result, description, rows, last, field, value, message) != resume_pass) return false;
    // With last at 4 the next call starts at row 5, and an insert pass puts it after the new row
    // 4.
    start = last + 1;
    // The rest follows the last row written, in order.
    if (pass == WritePass::insert && last > 0) row_id_after = com::CStr(rows.NewRowIDs.array().get({last}));
  }
  RestorePointers();
  CloseWriteProgress();
  return true;
}

// An empty counter counts as 0, so the first block is 1. DeleteTableRows draws on the same
// counter.
void Grid::CountBlock() {
  mBlockCounter = com::Variant(com::CLng(mBlockCounter.is_empty() ? com::Variant(int32_t{0}) : mBlockCounter) + 1);
}

// Window 1234 with counter 3 gives "1234,3".
std::string Grid::MakeBlockIdentifier() { return std::to_string(mHWnd) + "," + com::CStr(mBlockCounter); }

// No nesting is counted: one RestorePointers ends however many calls came before.
void Grid::ShowBusyPointers() {
  if (surface_) surface_->put_MousePointer(forms::pointer_hourglass);
  cells().put_MousePointer(forms::pointer_hourglass);
}

void Grid::RestorePointers() {
  if (surface_) surface_->put_MousePointer(forms::pointer_default);
  cells().put_MousePointer(forms::pointer_arrow);
}

}  // namespace qorvgrid
