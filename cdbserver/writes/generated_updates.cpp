// Generated records given new values: the row written in place and announced with each field's
// value before and as stored. A record whose path names another parent row is not moved yet.
#include <vector>

#include "com/array.h"
#include "com/basic.h"
#include "records/control_calls.h"
#include "records/member_frame.h"
#include "records/validation_errors.h"
#include "sessions/cQorv6.h"
#include "tables/numbered_errors.h"
#include "writes/IAppObjWrite.h"
#include "writes/generated_rows.h"

namespace cdbserver {

using com::Variant;

namespace {

constexpr const char *update_member = "IAppObjWrite:UpdateRecord";

}  // namespace

std::string AppObjWriteMembers::UpdateRecord(com::Ptr<qv::IRecordPath> &path, std::string &row_id,
                                             Variant &fields_vals, Variant &attributes, int32_t &tag_write,
                                             int32_t &attribute_mod_rules) {
  return MemberFrame(server_, [&] {
    Variant parent_keys;
    // The move under another parent row is still to come: such a call changes nothing.
    if (server_.ReturnParentKeyValues(path, row_id, parent_keys)) NotBuilt("UpdateRecord");
    int32_t table = 0;
    const int32_t opened = server_.OpenRecordPath(path, table);
    server_.AppendTableToPath(server_.WorkPath, table);
    if (table == 0) RaiseNoGeneratedTable(server_, update_member, opened, path);
    // Values written into whatever row is current would change a row that nobody named.
    const int32_t selected = server_.SelectRow(table, row_id);
    if (selected != 0) {
      ControlStatus(server_, "CdbSelectEnd", table);
      std::string source = GeneratedStatusSource(update_member, selected);
      server_.AppendErrorPair(source, "FldName", "ROWID");
      server_.AppendErrorPair(source, "FldValue", row_id);
      RaiseNumbered(536, source);
    }

    // Per field from 1: its name, its value before and its value as stored. The value before is
    // the field's own, also after a tag-information field, which a row of all values leaves out.
    com::Array changes(com::VarType::Variant, {{0, 3}, {0, 0}});
    std::vector<int32_t> fields;
    SetGeneratedValues(server_, update_member, table, {fields_vals, attributes, tag_write, attribute_mod_rules},
                       [&](int32_t k, const std::string &name, int32_t field) {
                         changes.redim_preserve({{0, 3}, {0, k + 1}});
                         changes.set({1, k + 1}, Variant(name));
                         changes.set({2, k + 1}, Variant(FieldValue(server_, field)));
                         fields.push_back(field);
                       });
    ValidationErrors errors(server_);
    const int32_t status = ControlStatus(server_, "CdbSelectUpdate", table, errors.handle);
    server_.WorkPath->SetRowID(server_.CurrentRowID(table), 0, "");
    if (status != 0) {
      const std::string detail = server_.FormatValidationError(table, errors.handle, status);
      ControlStatus(server_, "CdbSelectEnd", table);
      RaiseNumbered(525, update_member + detail);
    }
    if (ControlStatus(server_, "CdbSelectCurrent", table) == 0) {
      for (size_t k = 0; k < fields.size(); ++k) {
        changes.set({3, static_cast<int32_t>(k + 1)}, Variant(FieldValue(server_, fields[k])));
      }
    }
    const std::string row = server_.CurrentRowID(table);
    ControlStatus(server_, "CdbSelectEnd", table);
    AnnounceGeneratedRow(server_, qv::CDB_UPDATED_RECORD, Variant(std::move(changes)));
    return row;
  });
}

void AppObjWriteMembers::MoveRecord(com::Ptr<qv::IRecordPath> &path, std::string &row_id, Variant &) {
  MemberFrame(server_, [&] {
    Variant parent_keys;
    // A record that still follows its parent stays as it is.
    if (!server_.ReturnParentKeyValues(path, row_id, parent_keys)) return;
    NotBuilt("MoveRecord");
  });
}

}  // namespace cdbserver
