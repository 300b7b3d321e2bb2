// What the rows a block call wrote change in the grid: they leave the edit buffers, and the
// values the server stored replace the loaded block's (appended and inserted rows join it where
// it reaches them).
#include <string>

#include "Grid.h"
#include "block_rows.h"
#include "com/array.h"
#include "com/basic.h"
#include "com/error.h"

namespace qorvgrid {
namespace {

constexpr int32_t many_rows = 50;
constexpr int32_t written = 1;

bool was_written(const BlockRows &rows, int32_t i) { return com::CLng(rows.RowStatus.array().get({i})) == written; }

}  // namespace

void Grid::ApplyUpdateResults(const BlockRows &rows, int32_t first, int32_t last) {
  if (last - first > many_rows) ShowBusyPointers();
  for (int32_t i = first; i <= last; ++i) {
    if (!was_written(rows, i)) continue;
    const std::string row_id = com::CStr(rows.RowIDs.array().get({i}));
    ForgetWrittenRow(row_id, com::CLng(rows.GridRows.at(i)));
    const int32_t index = LoadedIndexOf(row_id);
    if (index > 0) StoreLoadedRowValues(index, rows.Values.array().get({i}));
  }
  RefreshRows();
  RestorePointers();
}

void Grid::ApplyAddResults(const BlockRows &rows, int32_t first, int32_t last) {
  if (last - first > many_rows) ShowBusyPointers();
  for (int32_t i = first; i <= last; ++i) {
    if (!was_written(rows, i)) continue;
    ForgetWrittenRow(com::CStr(rows.RowIDs.array().get({i})), com::CLng(rows.GridRows.at(i)));
    const int32_t loaded = mBlockValues.is_array() ? mBlockValues.array().ubound() : 0;
    // Only a block that holds the table's last row reaches the rows after it: another would
    // show the new row in place of the rows between.
    if ((mBlockStart >= 1 && mBlockStart + loaded - 1 >= mRowCount) || mRowCount < 2) {
      InsertLoadedRow(rows.Values.array().get({i}), com::CStr(rows.NewRowIDs.array().get({i})), loaded);
    }
    ++mRowCount;
  }
  RefreshRows();
  RestorePointers();
}

void Grid::ApplyInsertResults(const BlockRows &rows, int32_t first, int32_t last, const std::string &row_id_after) {
  if (last - first > many_rows) ShowBusyPointers();
  int32_t index = LoadedIndexOf(row_id_after);
  // The table position of the row the new rows follow: the line just above the inserted ones.
  const int32_t after_position = mInsertionPoint;
  for (int32_t i = first; i <= last; ++i) {
    if (!was_written(rows, i)) continue;
    ForgetWrittenRow(com::CStr(rows.RowIDs.array().get({i})), com::CLng(rows.GridRows.at(i)));
    if (index > 0) {
      InsertLoadedRow(rows.Values.array().get({i}), com::CStr(rows.NewRowIDs.array().get({i})), index);
      ++index;
    } else if (mBlockStart > after_position) {
      // A block below the new rows holds the same rows one position further down.
      ++mBlockStart;
    }
    ++mRowCount;
    if (mInsertionPoint > 0) ++mInsertionPoint;
  }
  RefreshRows();
  RestorePointers();
}

void Grid::ForgetWrittenRow(const std::string &row_id, int32_t row) {
  try {
    if (mAddedRows) mAddedRows->Remove(row_id);
    if (mUpdatedRows) mUpdatedRows->Remove(row_id);
    if (mPastedRows) mPastedRows->Remove(row);
    if (mInsertedRows) mInsertedRows->Remove(row_id);
  } catch (const com::Error &) {
  }
}

void Grid::StoreLoadedRowValues(int32_t index, const com::Variant &values) { mBlockValues.array().set({index}, values); }

void Grid::InsertLoadedRow(const com::Variant &RowValues, const std::string &RowID, int32_t AfterIndex) {
  if (!mBlockValues.is_array() || !mBlockRowIDs.is_array()) {
    mBlockValues = com::Variant(com::Array(com::VarType::Variant, {{0, 0}}));
    mBlockRowIDs = com::Variant(com::Array(com::VarType::Variant, {{0, 0}}));
  }
  com::Array &values = mBlockValues.array(), &ids = mBlockRowIDs.array();
  const int32_t n = values.ubound();
  values.redim_preserve({{0, n + 1}});
  ids.redim_preserve({{0, n + 1}});
  for (int32_t k = n; k >= AfterIndex + 1; --k) {
    values.set({k + 1}, values.get({k}));
    ids.set({k + 1}, ids.get({k}));
  }
  values.set({AfterIndex + 1}, RowValues);
  ids.set({AfterIndex + 1}, com::Variant(RowID));
}

void Grid::RemoveLoadedRow(int32_t Index) {
  if (!mBlockValues.is_array() || !mBlockRowIDs.is_array()) return;
  com::Array &values = mBlockValues.array(), &ids = mBlockRowIDs.array();
  const int32_t n = values.ubound();
  if (Index < 1 || Index > n || ids.ubound() != n) return;
  for (int32_t k = Index; k < n; ++k) {
    values.set({k}, values.get({k + 1}));
    ids.set({k}, ids.get({k + 1}));
  }
  values.redim_preserve({{0, n - 1}});
  ids.redim_preserve({{0, n - 1}});
}

int32_t Grid::LoadedIndexOf(const std::string &row_id) {
  if (!mBlockRowIDs.is_array() || !mStringProcessing) return 0;
  return mStringProcessing->ArrayIndex(mBlockRowIDs, row_id);
}

}  // namespace qorvgrid
