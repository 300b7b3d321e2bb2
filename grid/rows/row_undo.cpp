// Undo Row: the unsaved changes of the selected lines taken back. Nothing is read from the
// server: a table line shows the loaded block's values again, an inserted line stays with blank
// values, an added line keeps its values and loses its pasted cells.
#include <string>

#include "Grid.h"
#include "ignoring_errors.h"

namespace qorvgrid {

void Grid::UndoRows() {
  int32_t first = 0, last = 0;
  SelectedLines(first, last);
  if (first != last) ShowBusyPointers();
  for (int32_t row = first; row <= last; ++row) {
    const std::string line = std::to_string(row);
    if (row == mErrorRow) mErrorRow = mErrorColumn = -1;
    const std::string row_id = RowIDOfRow(row);
    ignoring_errors([&] { mUpdatedRows->Remove(row_id); });
    ignoring_errors([&] { mUpdatedRows->Remove("I" + line); });
    ignoring_errors([&] { mPastedRows->Remove(row); });
    ignoring_errors([&] {
      if (std::shared_ptr<RowData> inserted = mInsertedRows->Item("I" + line)) inserted->RowValues = BlankRowValues();
    });
  }
  RefreshRows();
  DeselectCells();
  RestorePointers();
}

}  // namespace qorvgrid
