// The writes of IQorvTree: rows appended one at a time to a table opened for them, with the tags
// they name, and rows deleted by the path's own row or by a list, each announced to the hub.
#include <map>
#include <string>

#include "com/array.h"
#include "com/basic.h"
#include "interfaces/tag_writes.h"
#include "records/IQorvTree.h"
#include "records/control_calls.h"
#include "records/member_frame.h"
#include "records/validation_errors.h"
#include "sessions/ErrorCodes.h"
#include "sessions/cQorv6.h"
#include "tables/numbered_errors.h"

namespace cdbserver {

using com::Variant;

namespace {

constexpr const char *tree_write_source = "QorvTree:WriteRecord";

std::string StatusSource(const char *lead, int32_t status) {
  return std::string(lead) + "||Return Value = " + std::to_string(status);
}

// Deletes the current row of table (with the rows of its related tables); whether it is gone.
// Under a filter the library answers -8 when no admitted row follows the deleted one.
bool DeleteCurrentRow(cQorv6 &server, int32_t table) {
  const int32_t status = ControlStatus(server, "CdbSelectDelete", table);
  return status == 0 || status == status_end_of_selection;
}

}  // namespace

int32_t QorvTreeMembers::OpenForWrite(const com::Ptr<qv::IRecordPath> &path) {
  return MemberFrame(server_, [&] {
    com::Ptr<qv::IRecordPath> opened = path;
    int32_t table = 0;
    int32_t status = server_.OpenRecordPath(opened, table);
    server_.AppendTableToPath(server_.WorkPath, table);
    if (status == 0) {
      ControlStatus(server_, "CdbSelectLast", table);
      int32_t row_number = 0;
      status = ControlStatus(server_, "CdbRowno", table, Variant::ref(row_number));
    }
    // An empty table is as good as any for appending.
    if (status != 0 && status != status_end_of_selection) {
      RaiseDetail(520, "QorvTree:OpenForWrite", ErrorDescription(520) + "||Return Value = " + std::to_string(status));
    }
    ControlStatus(server_, "CdbSelectEnd", table);
    return table;
  });
}

int32_t QorvTreeMembers::WriteRecord(const Variant &fields_array, int32_t tag_edit, bool reset_tag_edit,
                                     int32_t &cfgcdbp) {
  const com::Ptr<cQorv6> hold(&server_);
  const com::Array &columns = fields_array.array();
  com::Array counts(com::VarType::Variant, {{0, 1}});
  counts.set({0}, Variant(ControlStatus(server_, "CdbNumFld", cfgcdbp)));
  counts.set({1}, Variant(columns.ubound(2)));
  const int32_t m = static_cast<int32_t>(server_.Strings->Smallest(Variant(std::move(counts))));

  int32_t tag_mode = tag_edit;
  int32_t passed = 0;  // tag-information fields, which take no column
  std::map<std::string, std::string> row;  // the values set, by field name in capitals
  for (int32_t k = 0; k < m; ++k) {
    int32_t field = 0;
    const int32_t status = ControlStatus(server_, "CdbNthFld", cfgcdbp, k, Variant::ref(field));
    if (status != 0) {
      std::string source = StatusSource(tree_write_source, status);
      server_.AppendErrorPair(source, "Field ", " " + std::to_string(k + 1));
      RaiseNumbered(528, source);
    }
    if (ControlStatus(server_, "FldGetFlag", field, server_.Constants.QVCFGFLD_FLAG_TAGINFO) ==
        server_.Constants.QVCFG_E_GOOD) {
      ++passed;
      continue;
    }
    const int32_t j = k - passed + 1;
    std::string name = ControlText(server_, "FldGetName", field);
    const std::string value = com::Trim(com::CStr(columns.get({1, j})));
    const std::string attributes = com::CStr(columns.get({2, j}));
    if (!attributes.empty() && !value.empty()) {
      Variant no_message = Variant::missing();
      int32_t no_rules = 0;
      server_.CreateTag(value, attributes, tag_mode, name, no_message, no_rules);
      if (reset_tag_edit) tag_mode = qv::QV6AbortIfDiff;
    }
    const int32_t set = ControlStatus(server_, "FldSetValue", field, value);
    if (set != 0) {
      std::string source = StatusSource(tree_write_source, set);
      server_.AppendErrorPair(source, "FldName", name);
      server_.AppendErrorPair(source, "FldValue", value);
      RaiseNumbered(530, source);
    }
    row[com::UCase(name)] = value;
  }
  int32_t sequence = 0;
  if (ControlStatus(server_, "CdbGetSeqfld", cfgcdbp, Variant::ref(sequence)) == 0) {
    // 0 places the new row after the last one.
    const int32_t status = ControlStatus(server_, "SeqSetValue", sequence, 0);
    if (status != 0) RaiseNumbered(529, StatusSource(tree_write_source, status));
  }

  // The library asks a value of each select field of the row, also of the columns of the table's
  // index that no parent row sets, which hold what the last row read left (nothing in a table
  // without rows): those take the row's own values.
  server_.SetUnrelatedSelectValues(cfgcdbp, [&](const std::string &name) {
    const auto found = row.find(com::UCase(name));
    return found == row.end() ? std::string() : found->second;
  });
  ValidationErrors errors(server_);
  server_.ClearRowID(cfgcdbp);
  const int32_t status = ControlStatus(server_, "CdbRowInsert", cfgcdbp, errors.handle);
  if (status != 0) {
    const std::string detail = server_.FormatValidationError(cfgcdbp, errors.handle, status);
    RaiseNumbered(531, tree_write_source + detail);
  }
  server_.WorkPath->SetRowID(server_.CurrentRowID(cfgcdbp), 0, "");
  server_.SendRecordEvent(qv::CDB_ADDED_RECORD, Variant(std::string()));
  return 0;
}

int32_t QorvTreeMembers::DeleteRecord(const com::Ptr<qv::IRecordPath> &path, const Variant &row_numbers) {
  return MemberFrame(server_, [&] {
    com::Ptr<qv::IRecordPath> opened = path;
    int32_t table = 0;
    server_.OpenRecordPath(opened, table);
    // The rows asked for that are still there: not found, or refused by the library.
    int32_t staying = 0;
    auto announce = [&](const std::string &row) {
      server_.WorkPath->SetRowID(row, 0, "");
      ControlStatus(server_, "CdbSelectEnd", table);
      server_.SendRecordEvent(qv::CDB_DELETED_RECORD, Variant(row));
    };
    if (row_numbers.is_missing()) {
      int16_t levels = 0;
      opened->LevelCount(levels);
      std::string row;
      opened->LevelRowID(levels, "", row);
      if (!com::Trim(row).empty()) {
        if (server_.SelectRow(table, row) == 0 && DeleteCurrentRow(server_, table)) {
          server_.AppendTableToPath(server_.WorkPath, table);
          announce(row);
        } else {
          ++staying;
        }
      }
    } else {
      server_.AppendTableToPath(server_.WorkPath, table);
      const com::Array &rows = row_numbers.array();
      for (int32_t i = 1; i <= rows.ubound(); ++i) {
        const std::string text = com::CStr(rows.get({i}));
        if (com::Trim(text).empty()) continue;
        if (server_.SelectRow(table, text) != 0) {
          ++staying;
          continue;
        }
        const std::string row = server_.CurrentRowID(table);
        server_.WorkPath->SetRowID(row, 0, "");
        if (DeleteCurrentRow(server_, table)) {
          announce(row);
        } else {
          ++staying;
        }
      }
    }
    ControlStatus(server_, "CdbSelectEnd", table);
    return staying;
  });
}

void QorvTreeMembers::DeleteTable(const com::Ptr<qv::IRecordPath> &path) {
  const com::Ptr<cQorv6> hold(&server_);
  com::Ptr<qv::IRecordPath> emptied = path;
  server_.DeleteAllRecords(emptied);
}

}  // namespace cdbserver
