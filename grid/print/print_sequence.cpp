// Printing the table as it is stored: the print table is laid out with the visible grid's
// columns, filled with every row the server holds for the record path (its filter applied),
// and printed, while a small window says so and the grid waits.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "Grid.h"
#include "com/array.h"
#include "com/basic.h"
#include "com/error.h"
#include "com/prompt.h"
#include "forms/application.h"
#include "forms/printing.h"
#include "print/frmPrinting.h"

namespace qorvgrid {
namespace {

constexpr const char *print_key = "print";

}  // namespace

void Grid::SetPrintButtonEnabled(bool enabled) {
  forms::Toolbar &toolbar = surface_->tbrCommands;
  toolbar.Buttons(com::Variant(print_key)).Enabled = enabled;
  toolbar.button_changed();
}

void Grid::PrintSequence() {
  frmPrinting &window = frmPrinting::instance();
  window.Load();
  window.TopMost = true;
  window.Show(forms::vb_modeless, &surface_->form());
  cells().put_Enabled(false);
  SetPrintButtonEnabled(false);
  mPrintFailure.reset();
  PrintTable();
  forms::DoEvents();
  try {
    surface_->dtblPrintSource.Print("Haldrex", mTableTitle, false, true, false, forms::print_portrait);
  } catch (const com::Error &error) {
    if (!mPrintFailure) mPrintFailure = error;
  }
  ClearPrintTable();
  SetPrintButtonEnabled(true);
  window.Unload();
  cells().put_Enabled(true);
  // The user is told when the table was not printed, once, after the grid is back.
  if (mPrintFailure) {
    com::prompt::msgbox(mPrintFailure->description(), com::prompt::icon_exclamation, OwnText(1032));
    mPrintFailure.reset();
  }
}

void Grid::PrintTable() {
  PreparePrintColumns();
  PreparePrintRows();
}

void Grid::ClearPrintTable() {
  forms::CellGrid &table = surface_->dtblPrintSource;
  table.RemoveAllLines();
  while (table.ColumnCount() > 0) table.RemoveColumn(table.ColumnCount() - 1);
}

void Grid::PreparePrintColumns() {
  ClearPrintTable();
  LayOutColumns(surface_->dtblPrintSource, false);
}

void Grid::PreparePrintRows() {
  forms::CellGrid &table = surface_->dtblPrintSource;
  try {
    // A grid that never loaded a table has no server to ask.
    if (!connection_.connected()) com::raise(com::err::object_not_set);
    // A count that missed other clients' additions is no limit: while a call answers as many
    // rows as asked, the rows after its last one are asked for.
    const int32_t batch = std::max(1, mRowCount);
    com::Variant starting_row_id = com::Variant::missing();
    bool exclude_first = false, restrict_back_fill = false;
    while (true) {
      int32_t asked = batch;
      com::Variant position = com::Variant::missing(), row_ids, first;
      com::Variant records;
      {
        EventQueue::Busy waiting(queue_);
        records = connection_.cdb_data()->ReturnRecordsAsArrays(mRecordPath, asked, starting_row_id, position,
                                                                row_ids, restrict_back_fill, exclude_first, first);
      }
      const com::Array &list = records.array();
      for (int32_t k = 1; k <= list.ubound(); ++k) {
        const com::Variant record = list.get({k});
        const com::Array &fields = record.array();
        std::vector<std::string> values(static_cast<size_t>(table.ColumnCount()));
        // Each value goes into the column it stands in (a tag's information fields have none).
        for (int32_t j = 1; j <= fields.ubound(2) && j <= ValueCount(); ++j) {
          values[static_cast<size_t>(value_columns_[static_cast<size_t>(j - 1)])] = com::CStr(fields.get({2, j}));
        }
        table.AppendLine(values);
      }
      if (list.ubound() < batch || !row_ids.is_array() || row_ids.array().ubound() < 1) break;
      starting_row_id = row_ids.array().get({row_ids.array().ubound()});
      exclude_first = restrict_back_fill = true;
    }
  } catch (const com::Error &error) {
    if (!mPrintFailure) mPrintFailure = error;
  }
  try {
    table.Refresh();
  } catch (const com::Error &) {
  }
}

}  // namespace qorvgrid
