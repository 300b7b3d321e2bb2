// Generated records given new values, or moved under the parent row that their path names: a
// record that still follows its parent is written in place and announced with each field's
// value before and as stored; one whose path names another parent row moves there, keeping its
// identifier and the rows of its related tables.
#include <vector>

#include "com/array.h"
#include "com/basic.h"
#include "records/control_calls.h"
#include "records/member_frame.h"
#include "records/validation_errors.h"
#include "sessions/cQorv6.h"
#include "tables/numbered_errors.h"
#include "writes/IAppObjWrite.h"
#include "writes/generated_moves.h"
#include "writes/generated_rows.h"

namespace cdbserver {

using com::Variant;

namespace {

constexpr const char *update_member = "IAppObjWrite:UpdateRecord";
constexpr const char *move_member = "IAppObjWrite:MoveRecord";

// Opens path's table on the row row_id; 523 without a table. Values written into whatever row
// is current would change a row that nobody named: a row_id that selects no row raises 536.
int32_t OpenGeneratedRow(cQorv6 &server, const char *member, com::Ptr<qv::IRecordPath> &path,
                         const std::string &row_id) {
  int32_t table = 0;
  const int32_t opened = server.OpenRecordPath(path, table);
  server.AppendTableToPath(server.WorkPath, table);
  if (table == 0) RaiseNoGeneratedTable(server, member, opened, path);
  const int32_t selected = server.SelectRow(table, row_id);
  if (selected != 0) RaiseUnknownGeneratedRow(server, member, table, selected, row_id);
  return table;
}

// The field-change array of an event: per field from 1 its name, its value before and after.
class FieldChanges {
 public:
  void Add(const std::string &name, const std::string &before) {
    const int32_t k = changes_.ubound(2) + 1;
    changes_.redim_preserve({{0, 3}, {0, k}});
    changes_.set({1, k}, Variant(name));
    changes_.set({2, k}, Variant(before));
  }
  void SetAfter(int32_t k, const std::string &after) { changes_.set({3, k}, Variant(after)); }
  Variant Take() { return Variant(std::move(changes_)); }

 private:
  com::Array changes_{com::VarType::Variant, {{0, 3}, {0, 0}}};
};

}  // namespace

std::string AppObjWriteMembers::UpdateRecord(com::Ptr<qv::IRecordPath> &path, std::string &row_id,
                                             Variant &fields_vals, Variant &attributes, int32_t &tag_write,
                                             int32_t &attribute_mod_rules) {
  return MemberFrame(server_, [&] {
    Variant parent_keys;
    const bool moves = server_.ReturnParentKeyValues(path, row_id, parent_keys);
    int32_t table = OpenGeneratedRow(server_, update_member, path, row_id);

    // The value before is the field's own, also after a tag-information field, which a row of
    // all values leaves out.
    FieldChanges changes;
    std::vector<int32_t> fields;
    SetGeneratedValues(server_, update_member, table, {fields_vals, attributes, tag_write, attribute_mod_rules},
                       [&](int32_t, const std::string &name, int32_t field) {
                         changes.Add(name, FieldValue(server_, field));
                         fields.push_back(field);
                       });
    auto values_after = [&] {
      for (size_t k = 0; k < fields.size(); ++k) {
        changes.SetAfter(static_cast<int32_t>(k + 1), FieldValue(server_, fields[k]));
      }
    };
    if (moves) {
      values_after();
      MoveGeneratedRecord(server_, update_member, table, row_id, parent_keys);
    } else {
      ValidationErrors errors(server_);
      const int32_t status = ControlStatus(server_, "CdbSelectUpdate", table, errors.handle);
      if (status != 0) {
        const std::string detail = server_.FormatValidationError(table, errors.handle, status);
        ControlStatus(server_, "CdbSelectEnd", table);
        RaiseNumbered(525, update_member + detail);
      }
      if (ControlStatus(server_, "CdbSelectCurrent", table) == 0) values_after();
    }
    const std::string row = server_.CurrentRowID(table);
    server_.WorkPath->SetRowID(row, 0, "");
    EndSelection(server_, table);
    AnnounceGeneratedRow(server_, moves ? qv::CDB_MOVED_RECORD : qv::CDB_UPDATED_RECORD, changes.Take());
    return row;
  });
}

void AppObjWriteMembers::MoveRecord(com::Ptr<qv::IRecordPath> &path, std::string &row_id, Variant &) {
  MemberFrame(server_, [&] {
    Variant parent_keys;
    // A record that still follows its parent stays as it is.
    if (!server_.ReturnParentKeyValues(path, row_id, parent_keys)) return;
    int32_t table = OpenGeneratedRow(server_, move_member, path, row_id);
    // The record keeps its values: each field's value after the move is its value before it.
    FieldChanges changes;
    int32_t count = 0;
    ForEachGeneratedField(server_, move_member, table, [&](int32_t, const std::string &name, int32_t field) {
      const std::string value = FieldValue(server_, field);
      changes.Add(name, value);
      changes.SetAfter(++count, value);
    });
    MoveGeneratedRecord(server_, move_member, table, row_id, parent_keys);
    server_.WorkPath->SetRowID(server_.CurrentRowID(table), 0, "");
    // Also in ASAP mode, and a hub that cannot be reached is the caller's error.
    server_.SendRecordEvent(qv::CDB_MOVED_RECORD, changes.Take());
  });
}

}  // namespace cdbserver
