// Finding, writing, adding and deleting the tag element's row in a table tree; each operation
// that touches a row leaves its record path in the page, outermost table first.
#include <strings.h>

#include <cstdio>

#include "pages/CQVTagPage.h"
#include "pages/tag_element.h"
#include "pages/validation_record.h"
#include "tables/table_helpers.h"

namespace tageditor {
namespace {

// Case is ignored, so a page's "scale" matches a table named "SCALE". A table without a name
// matches nothing.
bool same_name(QVCFG_CDB *table, const std::string &name) {
  const char *own = qvCfgCDB_get_name(table);
  return own != nullptr && ::strcasecmp(own, name.c_str()) == 0;
}

// The whole reference counts, subscript included: a row for Tank[1] is not taken while the page
// edits Tank[2].
bool owned_by_element(QVCFG_CDB *table) { return PtagFieldValue(table) == tag_element().reference; }

// A related table that cannot be fetched comes back as null, and each walk below skips it.
QVCFG_CDB *related(QVCFG_CDB *table, int32_t index) {
  QVCFG_CDB *child = nullptr;
  return qvCfgCDB_nth_relatecdb(table, index, &child) == 0 ? child : nullptr;
}

// snprintf cuts the text at 127 characters and ends it with a zero byte. The format may hold one
// integer conversion only, since status is the sole argument.
std::string formatted(const char *format, int32_t status) {
  char text[128];
  std::snprintf(text, sizeof text, format, status);
  return text;
}

}  // namespace

// The walks call this as their recursion unwinds, so the inner part is already in place:
// \trendovr!$Row=7 becomes \trendhdr!$Row=2\trendovr!$Row=7. The table must still stand on the row
// meant, because the id is read from the current row.
void CQVTagPage::PrependPathPart(QVCFG_CDB *table) {
  PrependRecordPathPart(std::string("\\") + qvCfgCDB_get_name(table) + "!$Row=" + RowIdOfCurrentRow(table));
}

// Depth first: for each selected row the related tables are searched before the row itself is
// compared. Nothing is returned, so a match in a child table does not stop the walk of its parent.
void CQVTagPage::FindRecordForTag(QVCFG_CDB *table, const std::string &table_name) {
  std::optional<std::string> filter = DomainFilter(SheetDomain());
  // This comes before the selection begins, so returning here leaves none open.
  if (!filter) return;
  BeginSelection(table, SheetDomain());
  qvCfgCDB_set_filter(table, filter->c_str());
  bool found = false;
  for (int32_t status = qvCfgCDB_select_first(table); status == 0 && !found; status = qvCfgCDB_select_next(table)) {
    for (int32_t index = 0, count = qvCfgCDB_num_relatecdb(table); index < count; ++index) {
      if (QVCFG_CDB *child = related(table, index)) FindRecordForTag(child, table_name);
    }
    if (same_name(table, table_name) && owned_by_element(table)) {
      // The row must be shown now: the loop's step moves the selection once more before found ends
      // it.
      ShowRecord(table);
      set_has_record(true);
      found = true;
    }
  }
  EndSelectionAndResetFilter(table);
}

// True means the tag's row was dealt with, written or refused, and save_status_ tells which. False
// sends SaveRecord on to insert: either the tag has no row, or its old row was just deleted here
// so that it can move.
bool CQVTagPage::UpdateRecordForTag(QVCFG_CDB *table, const std::string &table_name) {
  bool found = false;
  BeginSelection(table, SheetDomain());
  for (int32_t status = qvCfgCDB_select_first(table); status == 0 && !found; status = qvCfgCDB_select_next(table)) {
    for (int32_t index = 0, count = qvCfgCDB_num_relatecdb(table); index < count; ++index) {
      QVCFG_CDB *child = related(table, index);
      if (child != nullptr && UpdateRecordForTag(child, table_name)) {
        PrependPathPart(table);
        found = true;
        break;
      }
    }
    if (found || !same_name(table, table_name) || !owned_by_element(table)) continue;
    ValidationRecord check;
    // This has to be asked before ControlsToRow puts the control values into the row; afterwards
    // the old select values could no longer be compared with the chosen ones.
    found = SelectMatchesRow(table);
    ControlsToRow(table);
    if (found) {
      if (qvCfgCDB_select_update(table, check.get()) != 0) {
        save_status_ = save_failed;
        ShowFailure(check.field() + " : " + check.message());
      } else {
        save_status_ = save_written;
        PrependPathPart(table);
      }
    } else if (qvCfgCDB_row_validate(table, check.get()) != 0) {
      // The row moves to other select values by a delete and a fresh insert; a replacement the
      // library would refuse keeps the old row rather than lose it.
      save_status_ = save_failed;
      ShowFailure(check.field() + " : " + check.message());
      qvCfgCDB_select_current(table);
      // Reported as found although nothing was written, so that SaveRecord does not try to insert
      // the row that was just refused.
      found = true;
    } else {
      qvCfgCDB_select_delete(table);
      qvCfgCDB_select_current(table);
    }
    // The first row owned by the element decides; later rows of this table are not looked at.
    break;
  }
  EndSelectionAndResetFilter(table);
  return found;
}

// Related tables come first, and the first table of the right name takes the row. True means that
// table was reached, even if the insert failed, so the caller tries no other table; save_status_
// holds the outcome.
bool CQVTagPage::InsertRecordForTag(QVCFG_CDB *table, const std::string &table_name) {
  for (int32_t index = 0, count = qvCfgCDB_num_relatecdb(table); index < count; ++index) {
    QVCFG_CDB *child = related(table, index);
    if (child != nullptr && InsertRecordForTag(child, table_name)) {
      PrependPathPart(table);
      return true;
    }
  }
  if (!same_name(table, table_name)) return false;
  ValidationRecord check;
  if (int32_t status = qvCfgCDB_select_criteria(table); status != 0) {
    save_status_ = save_failed;
    ShowFailure(formatted("Error while inserting row (Error Number=%d).", status));
    return true;
  }
  ControlsToRow(table);
  int32_t status = qvCfgCDB_row_insert(table, check.get());
  // Only a validation error is shown with field and message from check; for other codes the number
  // is all that is reported.
  if (status == QVCFG_E_VALERR) {
    save_status_ = save_failed;
    ShowFailure("Validation Error:\n\nField: " + check.field() + "\nMessage: " + check.message());
  } else if (status != 0) {
    save_status_ = save_failed;
    ShowFailure(formatted("Unknown error while inserting row (Error Number=%d).", status));
  } else {
    save_status_ = save_written;
    PrependPathPart(table);
  }
  return true;
}

// The path receives only the names of the tables above the row, without row ids; the row's own id
// goes back through row_id. True means an owned row was reached, so the caller must also look at
// save_status_.
bool CQVTagPage::DeleteRecordForTag(QVCFG_CDB *table, const std::string &table_name, std::string &row_id) {
  bool done = false;
  BeginSelection(table, SheetDomain());
  for (int32_t status = qvCfgCDB_select_first(table); status == 0 && !done; status = qvCfgCDB_select_next(table)) {
    for (int32_t index = 0, count = qvCfgCDB_num_relatecdb(table); index < count; ++index) {
      QVCFG_CDB *child = related(table, index);
      if (child != nullptr && DeleteRecordForTag(child, table_name, row_id)) {
        record_path_parts_.insert(record_path_parts_.begin(), std::string("\\") + qvCfgCDB_get_name(table));
        done = true;
        break;
      }
    }
    // Names compare in any case here as in every other row operation.
    if (done || !same_name(table, table_name) || !owned_by_element(table)) continue;
    // Read before the delete, while the row is still the current one.
    row_id = RowIdOfCurrentRow(table);
    save_status_ = qvCfgCDB_select_delete(table) == 0 ? save_deleted : save_failed;
    ClearControls(table);
    done = true;
  }
  qvCfgCDB_select_end(table);
  return done;
}

}  // namespace tageditor
