// Emptying the table a record path addresses, and announcing each deleted row.
#include <deque>

#include "com/basic.h"
#include "sessions/cQorv6.h"
#include "sessions/structured_errors.h"
#include "tables/numbered_errors.h"

namespace cdbserver {

using com::Variant;

void cQorv6::DeleteAllRecords(com::Ptr<qv::IRecordPath> &path) {
  std::deque<std::string> deleted;
  try {
    int32_t table = 0;
    OpenRecordPath(path, table);
    int32_t status = CfgStatus("CdbSelectFirst", table);
    WorkPath->AddLevel(com::UCase(ControlText("CdbGetName", table)));
    while (status == 0) {
      std::string row = CurrentRowID(table);
      status = CfgStatus("CdbSelectDelete", table);
      // Under a filter the library answers -8 when no admitted row follows the deleted one.
      if (status != 0 && status != status_end_of_selection) break;
      deleted.push_back(std::move(row));
      status = CfgStatus("CdbSelectFirst", table);
    }
    CfgStatus("CdbSelectEnd", table);
    AnnounceDeletedRows(deleted);
  } catch (const com::Error &error) {
    // Rows deleted before the error are gone, so every view hears of them; the error that
    // stopped the deleting is the one raised.
    try {
      AnnounceDeletedRows(deleted);
    } catch (const com::Error &) {
    }
    RaiseThroughErrorAction(error);
  }
}

void cQorv6::AnnounceDeletedRows(std::deque<std::string> &rows) {
  while (!rows.empty()) {
    const std::string row = std::move(rows.front());
    rows.pop_front();
    WorkPath->SetRowID(row, 0, "");
    SendRecordEvent(qv::CDB_DELETED_RECORD, Variant(row));
  }
}

}  // namespace cdbserver
