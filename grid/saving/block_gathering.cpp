// What each write pass sends: the changed table rows with the pasted cells around them, the
// appended rows, the inserted rows. A value that cannot be read leaves its element empty and the
// gathering goes on.
#include <string>
#include <unordered_set>
#include <vector>

#include "Grid.h"
#include "block_rows.h"
#include "com/array.h"
#include "com/basic.h"
#include "com/error.h"

namespace qorvgrid {
namespace {

// The entries a buffer lists in the order of their grid rows; a key listed again (a re-added
// entry leaves its former index element) and a key without an entry are left out.
std::vector<std::shared_ptr<RowData>> ordered_entries(const DirtyRows &buffer) {
  std::vector<std::shared_ptr<RowData>> entries;
  std::unordered_set<const RowData *> listed;
  const com::Variant ordered = buffer.OrderedRowIDs();
  const com::Array &keys = ordered.array();
  for (int32_t i = 1; i <= keys.ubound(2); ++i) {
    std::shared_ptr<RowData> entry = buffer.Item(com::CStr(keys.get({1, i})));
    if (entry && listed.insert(entry.get()).second) entries.push_back(entry);
  }
  return entries;
}

// A row inserted and not yet written is keyed "I" and its grid row: the insert pass writes it.
bool is_inserted_row_key(const std::string &key) {
  return key.size() > 1 && key[0] == 'I' && key.find_first_not_of("0123456789", 1) == std::string::npos;
}

}  // namespace

com::Variant Grid::PastedCellsOf(int32_t row) {
  try {
    if (std::shared_ptr<PastedRowData> pasted = mPastedRows->Item(row)) return pasted->get_ColValues();
  } catch (const com::Error &) {
  }
  return BlockRows::no_changed_cells();
}

void Grid::GatherUpdatedRows(BlockRows &rows) {
  std::vector<std::shared_ptr<RowData>> changed;
  for (const std::shared_ptr<RowData> &entry : ordered_entries(*mUpdatedRows)) {
    if (!is_inserted_row_key(entry->RowID)) changed.push_back(entry);
  }
  // The pasted rows above the first changed row, then the changed rows with their own pasted
  // cells, then every other pasted row below the first changed one (those between changed rows
  // too), each in the order it was pasted.
  const int32_t first = changed.empty() ? TableRowCount() : com::CLng(com::Variant(changed.front()->RowSequence));
  GatherPastedRows(rows, mPastedRows->ReturnAllRowsBeforeRow(first));
  for (const std::shared_ptr<RowData> &entry : changed) {
    com::Variant grid_row(entry->RowSequence);
    rows.append(entry->RowID, entry->RowValues, PastedCellsOf(com::CLng(grid_row)), grid_row);
  }
  if (!changed.empty()) GatherPastedRows(rows, mPastedRows->ReturnAllRowsAfterRow(first));
}

void Grid::GatherPastedRows(BlockRows &rows, const com::Variant &grid_rows) {
  const com::Array &list = grid_rows.array();
  for (int32_t k = 1; k <= list.ubound(); ++k) {
    const int32_t row = com::CLng(list.get({k}));
    std::shared_ptr<PastedRowData> pasted = mPastedRows->Item(row);
    if (!pasted || row >= TableRowCount() || IsInsertedRow(row) || rows.taken(row)) continue;
    // Its cells are read from its line: a line out of view is made current, which loads it.
    if (!IsRowShown(row)) cells().put_CurrentLine(row);
    rows.append(RowIDOfRow(row), BlockRows::no_values(), pasted->get_ColValues(), com::Variant(row));
  }
}

void Grid::GatherBufferedRows(BlockRows &rows, DirtyRows &buffer) {
  for (const std::shared_ptr<RowData> &entry : ordered_entries(buffer)) {
    com::Variant grid_row(entry->RowSequence);
    rows.append(entry->RowID, entry->RowValues, PastedCellsOf(com::CLng(grid_row)), grid_row);
  }
}

bool Grid::IsRowShown(int32_t row) {
  const int32_t first = cells().get_FirstShownLine();
  return first <= row && row <= first + cells().ShownLineCount();
}

}  // namespace qorvgrid
