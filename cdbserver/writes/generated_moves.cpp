#include "writes/generated_moves.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "com/array.h"
#include "com/basic.h"
#include "records/control_calls.h"
#include "records/validation_errors.h"
#include "sessions/cQorv6.h"
#include "tables/numbered_errors.h"
#include "writes/generated_rows.h"

namespace cdbserver {

using com::Variant;

namespace {


struct SavedRow;

// The rows of one related table that belong to the row above them.
struct SavedRows {
  int32_t table = 0;
  std::vector<SavedRow> rows;
};

// A row as it was read: its values as RetrieveFields gives them, its sequence value, its
// identifier and the rows that belong to it.
struct SavedRow {
  Variant values;
  int32_t sequence = 0;
  std::string row_id;
  std::vector<SavedRows> related;
};

class RecordMove {
 public:
  RecordMove(cQorv6 &server, const char *member) : server_(server), member_(member) {}

  void Run(int32_t table, const std::string &row_id, const Variant &parent_keys);

 private:
  using Selections = std::vector<std::pair<int32_t, std::string>>;

  Variant RowValues(int32_t table);
  // The row table stands on, with the rows of its related tables at every depth; above holds
  // the tables on the way down to it. A row the library refuses to write as it is, or a walk it
  // breaks off, raises 525 before anything has changed.
  SavedRow Save(int32_t table, std::vector<int32_t> &above);
  // Inserts row into table with the select values of the parent row in its parent's buffer, its
  // own values for the select fields that no parent sets, then those of selections; and its
  // related rows after it, each under the row inserted above it. The detail of the first row the
  // library refuses.
  std::optional<std::string> Insert(int32_t table, const SavedRow &row, const Selections &selections);
  // What table's select fields hold now, or take from the parent fields that keys names.
  Selections SelectValues(int32_t table);
  Selections SelectValuesOf(int32_t table, const Variant &keys);
  // Ends the selections of table and of the tables above it and raises 525 with detail.
  [[noreturn]] void Abandon(const std::vector<int32_t> &above, int32_t table, const std::string &detail);

  cQorv6 &server_;
  const char *member_;
};

void RecordMove::Run(int32_t table, const std::string &row_id, const Variant &parent_keys) {
  GeneratedRowIDField(server_, member_, table);
  SavedRow moved;
  moved.values = RowValues(table);

  // The record as stored, read again: its buffer holds the values it is to have.
  ControlStatus(server_, "CdbSelectEnd", table);
  const int32_t selected = server_.SelectRow(table, row_id);
  if (selected != 0) RaiseUnknownGeneratedRow(server_, member_, table, selected, row_id);
  std::vector<int32_t> above;
  SavedRow stored = Save(table, above);
  // Without an identifier of its own the record could neither keep one nor be found again.
  if (com::Trim(stored.row_id).empty()) {
    ControlStatus(server_, "CdbSelectEnd", table);
    RaiseNumbered(538, GeneratedStatusSource(member_, 0));
  }
  const Selections old_parent = SelectValues(table);
  moved.row_id = stored.row_id;
  moved.related = stored.related;

  const int32_t deleted = ControlStatus(server_, "CdbSelectDelete", table);
  // With a filter set the library moves on after the deletion, and may find no row to stand on.
  if (deleted != 0 && deleted != status_end_of_selection) {
    Abandon({}, table, server_.FormatValidationError(table, 0, deleted));
  }
  ControlStatus(server_, "CdbSelectEnd", table);
  const std::optional<std::string> refused = Insert(table, moved, SelectValuesOf(table, parent_keys));
  if (!refused) return;

  // What was inserted goes again, its related rows with it, and every row comes back as it was.
  if (server_.SelectRow(table, stored.row_id) == 0) ControlStatus(server_, "CdbSelectDelete", table);
  ControlStatus(server_, "CdbSelectEnd", table);
  Insert(table, stored, old_parent);
  RaiseNumbered(525, member_ + *refused);
}

Variant RecordMove::RowValues(int32_t table) {
  bool without_tags = false;
  com::Ptr<qv::IFields> no_fields;
  return server_.RetrieveFields(table, Variant::missing(), without_tags, no_fields);
}

SavedRow RecordMove::Save(int32_t table, std::vector<int32_t> &above) {
  {
    // A row that its table no longer takes could not be put back once deleted: each is written
    // in place, unchanged, before anything is deleted.
    ValidationErrors errors(server_);
    const int32_t status = ControlStatus(server_, "CdbSelectUpdate", table, errors.handle);
    if (status != 0) Abandon(above, table, server_.FormatValidationError(table, errors.handle, status));
  }
  SavedRow row;
  row.values = RowValues(table);
  int32_t sequence_field = 0, id_field = 0;
  if (ControlStatus(server_, "CdbGetSeqfld", table, Variant::ref(sequence_field)) == 0) {
    ControlStatus(server_, "SeqGetValue", sequence_field, Variant::ref(row.sequence));
  }
  if (ControlStatus(server_, "CdbGetRowIDfld", table, Variant::ref(id_field)) == 0) {
    ControlStatus(server_, "RowIDGetValue", id_field, Variant::ref(row.row_id));
  }
  above.push_back(table);
  const int32_t count = ControlStatus(server_, "CdbNumRelatecdb", table);
  for (int32_t n = 0; n < count; ++n) {
    int32_t related = 0;
    if (ControlStatus(server_, "CdbNthRelatecdb", table, n, Variant::ref(related)) != 0) continue;
    // A definition that relates a table back to one above it would never end.
    if (std::find(above.begin(), above.end(), related) != above.end()) continue;
    SavedRows rows{related, {}};
    BeginRowsOfParent(server_, related);
    int32_t moved = ControlStatus(server_, "CdbSelectFirst", related);
    for (; moved == 0; moved = ControlStatus(server_, "CdbSelectNext", related)) {
      rows.rows.push_back(Save(related, above));
    }
    if (moved != status_end_of_selection) Abandon(above, related, server_.FormatValidationError(related, 0, moved));
    ControlStatus(server_, "CdbSelectEnd", related);
    if (!rows.rows.empty()) row.related.push_back(std::move(rows));
  }
  above.pop_back();
  return row;
}

std::optional<std::string> RecordMove::Insert(int32_t table, const SavedRow &row, const Selections &selections) {
  ControlStatus(server_, "CdbSelectBegin", table);
  const com::Array &values = row.values.array();
  for (int32_t k = 1; k <= values.ubound(2); ++k) {
    int32_t field = 0;
    if (ControlStatus(server_, "CdbFindFld", table, com::CStr(values.get({1, k})), Variant::ref(field)) == 0) {
      ControlStatus(server_, "FldSetValue", field, com::CStr(values.get({2, k})));
    }
  }
  SelectFieldsTakeRowValues(server_, table, row.values);
  for (const auto &[select_field, value] : selections) ControlStatus(server_, "SelSetValue", select_field, value);
  int32_t sequence_field = 0, id_field = 0;
  if (ControlStatus(server_, "CdbGetSeqfld", table, Variant::ref(sequence_field)) == 0) {
    ControlStatus(server_, "SeqSetValue", sequence_field, row.sequence);
  }
  ControlStatus(server_, "CdbGetRowIDfld", table, Variant::ref(id_field));
  ValidationErrors errors(server_);
  const int32_t status = InsertUnderRowID(server_, table, id_field, row.row_id, errors.handle);
  if (status != 0) return server_.FormatValidationError(table, errors.handle, status);
  for (const SavedRows &related : row.related) {
    for (const SavedRow &below : related.rows) {
      if (std::optional<std::string> refused = Insert(related.table, below, {})) return refused;
    }
  }
  return std::nullopt;
}

RecordMove::Selections RecordMove::SelectValues(int32_t table) {
  Selections values;
  server_.ForEachSelectField(table, [&](int32_t select_field) {
    std::string value;
    ControlStatus(server_, "SelGetValue", select_field, Variant::ref(value));
    values.emplace_back(select_field, value);
  });
  return values;
}

RecordMove::Selections RecordMove::SelectValuesOf(int32_t table, const Variant &keys) {
  Selections values;
  server_.ForEachSelectField(table, [&](int32_t select_field) {
    const std::string parent_field = ControlText(server_, "SelGetRelFldname", select_field);
    std::string value = server_.Strings->LookupValue(keys, parent_field, Variant(std::string()));
    if (!value.empty()) values.emplace_back(select_field, std::move(value));
  });
  return values;
}

void RecordMove::Abandon(const std::vector<int32_t> &above, int32_t table, const std::string &detail) {
  ControlStatus(server_, "CdbSelectEnd", table);
  for (const int32_t open : above) ControlStatus(server_, "CdbSelectEnd", open);
  RaiseNumbered(525, member_ + detail);
}

}  // namespace

void MoveGeneratedRecord(cQorv6 &server, const char *member, int32_t table, const std::string &row_id,
                         const Variant &parent_keys) {
  RecordMove(server, member).Run(table, row_id, parent_keys);
}

}  // namespace cdbserver
