// The single-row writes of the grid's data interface: a row added at the end or after another,
// a row changed, a row copied into another table path with the tags it names, and the
// field-change array of a row for a client. Refusals of the library's validation are answers in
// the error-message argument, not errors.
#include <string>
#include <utility>
#include <vector>

#include "com/array.h"
#include "com/basic.h"
#include "interfaces/tag_writes.h"
#include "records/ICDBData.h"
#include "records/control_calls.h"
#include "records/field_writes.h"
#include "records/member_frame.h"
#include "records/session_access.h"
#include "records/validation_errors.h"
#include "records/write_answers.h"
#include "sessions/cQorv6.h"
#include "sessions/record_arrays.h"
#include "tables/numbered_errors.h"

namespace cdbserver {

using com::Variant;

namespace {

// The sequence value of a row inserted after the row that after_row names, and where it stands:
// 0 to append; -1 when its neighbours leave no value free. status is that of the positioning.
struct InsertPlace {
  int32_t status = 0;
  int32_t sequence = 0;
};

InsertPlace PlaceAfterRow(cQorv6 &server, int32_t &table, const std::string &after_row) {
  InsertPlace place;
  if (com::Trim(after_row).empty()) return place;
  place.status = server.SelectRow(table, after_row);
  if (place.status != 0) return place;
  const int32_t position = server.CountRowsBySkipping(table);
  place.status = server.SelectRow(table, after_row);
  if (place.status == 0) place.sequence = server.SequenceBetweenRows(table, Variant(position));
  return place;
}

// Sets the sequence field of table, when it has one, to sequence (529 when refused).
void SetSequence(cQorv6 &server, int32_t table, int32_t sequence) {
  int32_t field = 0;
  if (ControlStatus(server, "CdbGetSeqfld", table, Variant::ref(field)) != 0 || field == 0) return;
  const int32_t set = ControlStatus(server, "SeqSetValue", field, sequence);
  if (set != 0) {
    EndSelection(server, table);
    RaiseNumbered(529, "QorvGrid:WriteRecord||Return Value = " + std::to_string(set));
  }
}

}  // namespace

void CDBDataMembers::AddRecord(com::Ptr<qv::IRecordPath> &path, const Variant &field_value_array,
                               const Variant &insert_after_row_id, std::string &error_message) {
  MemberFrame(server_, [&] {
    int32_t table = 0;
    server_.OpenRecordPath(path, table);
    server_.AppendTableToPath(server_.WorkPath, table);
    std::string after_row = insert_after_row_id.is_missing() ? std::string() : com::CStr(insert_after_row_id);
    if (com::Trim(after_row).empty()) after_row.clear();
    const InsertPlace place = PlaceAfterRow(server_, table, after_row);
    if (place.status != 0) {
      // A row that is not there is no place to insert after: the caller learns it, as of any
      // other refusal. The selection holds the table's lock, which other processes wait for.
      error_message = WriteAnswer(server_, place.status, "Row Number", after_row, ServerText(text_unknown_error));
      EndSelection(server_, table);
      return;
    }
    if (place.sequence == -1) {
      error_message = ServerText(text_cannot_insert);
      EndSelection(server_, table);
      return;
    }
    WriteFieldValues(server_, table, field_value_array, true);
    SetSequence(server_, table, place.sequence);

    ValidationErrors valerr(server_);
    EndSelection(server_, table);
    server_.ClearRowID(table);
    const int32_t inserted = ControlStatus(server_, "CdbRowInsert", table, valerr.handle);
    if (inserted != 0) {
      error_message = ValidationAnswer(server_, inserted, valerr.handle);
      return;
    }
    server_.WorkPath->SetRowID(server_.CurrentRowID(table), 0, "");
    server_.SendRecordEvent(qv::CDB_ADDED_RECORD, Variant(after_row));
  });
}

void CDBDataMembers::UpdateRecord(com::Ptr<qv::IRecordPath> &path, const std::string &row_id,
                                  const Variant &field_value_array, std::string &error_message) {
  MemberFrame(server_, [&] {
    error_message.clear();
    int32_t table = 0;
    server_.OpenRecordPath(path, table);
    std::string row = row_id;
    const int32_t selected = server_.SelectRow(table, row);
    if (selected != 0) {
      EndSelection(server_, table);
      std::string source = "QorvGrid_WriteRecord||Return Value = " + std::to_string(selected);
      server_.AppendErrorPair(source, "Row Number", row_id);
      RaiseNumbered(536, source);
    }
    server_.AppendTableToPath(server_.WorkPath, table);
    // The buffer holds the row's own values: the fields the array does not reach keep them.
    const std::vector<WrittenField> written = WriteFieldValues(server_, table, field_value_array, false);
    com::Array changes(com::VarType::Variant, {{0, 3}, {0, static_cast<int32_t>(written.size())}});
    for (size_t k = 0; k < written.size(); ++k) {
      const int32_t column = static_cast<int32_t>(k + 1);
      changes.set({1, column}, Variant(written[k].name));
      changes.set({2, column}, Variant(written[k].before));
    }

    ValidationErrors valerr(server_);
    const int32_t updated = ControlStatus(server_, "CdbSelectUpdate", table, valerr.handle);
    server_.WorkPath->SetRowID(server_.CurrentRowID(table), 0, "");
    if (updated != 0) {
      error_message = ValidationAnswer(server_, updated, valerr.handle);
      EndSelection(server_, table);
      return;
    }
    // Row 3 holds what was stored, which the library may have normalised.
    ControlStatus(server_, "CdbSelectCurrent", table);
    for (size_t k = 0; k < written.size(); ++k) {
      changes.set({3, static_cast<int32_t>(k + 1)}, Variant(FieldValue(server_, written[k].field)));
    }
    EndSelection(server_, table);
    server_.SendRecordEvent(qv::CDB_UPDATED_RECORD, Variant(std::move(changes)));
  });
}

void CDBDataMembers::CopyRecord(com::Ptr<qv::IRecordPath> &source_path, com::Ptr<qv::IRecordPath> &dest_path,
                                const std::string &after_row_id, std::string &error_message) {
  MemberFrame(server_, [&] {
    std::string row;
    source_path->LevelRowID(0, "", row);
    if (com::Trim(row).empty()) return;
    com::Ptr<qv::IFields> fields = DescribeFields(server_, source_path);
    int32_t table = 0;
    if (server_.OpenRecordPath(source_path, table) != 0 || table == 0) {
      EndSelection(server_, table);
      return;
    }
    // Each value goes to the field it came from: a tag-information field, which no row stores,
    // is written empty.
    const int32_t count = ControlStatus(server_, "CdbNumFld", table);
    com::Array values(com::VarType::Variant, {{0, count}});
    std::vector<std::pair<std::string, std::string>> tags;
    for (int32_t i = 0; i < count; ++i) {
      int32_t field = 0;
      std::string value;
      if (ControlStatus(server_, "CdbNthFld", table, i, Variant::ref(field)) == 0 &&
          ControlStatus(server_, "FldGetFlag", field, server_.Constants.QVCFGFLD_FLAG_TAGINFO) != 0) {
        value = FieldValue(server_, field);
      }
      values.set({i + 1}, Variant(value));
      com::Ptr<qv::IField> description = fields->get_Item(Variant(i + 1));
      if (com::Trim(value).empty() || !description || description->ValueKind(Variant(), Variant(value)) != "TAG") {
        continue;
      }
      bool exists = false;
      tags.emplace_back(value, server_.GetTagAttributes(value, exists));
    }
    EndSelection(server_, table);
    if (server_.OpenRecordPath(dest_path, table) != 0 || table == 0) {
      EndSelection(server_, table);
      return;
    }
    for (auto &[name, attributes] : tags) {
      if (server_.TagExists(name)) continue;
      std::string no_field;
      Variant no_message = Variant::missing();
      int32_t no_rules = 0;
      server_.CreateTag(name, attributes, qv::QV6AbortIfDiff, no_field, no_message, no_rules);
    }
    EndSelection(server_, table);
    AddRecord(dest_path, Variant(std::move(values)), Variant(after_row_id), error_message);
  });
}

Variant CDBDataMembers::FormatUpdateEArray(com::Ptr<qv::IRecordPath> &path, const std::string &row_id,
                                           int32_t &dimension_set_out, Variant &event_array) {
  int32_t table = 0;
  std::string row = row_id;
  if (server_.OpenRecordPath(path, table) != 0 || table == 0 || server_.SelectRow(table, row) != 0) {
    EndSelection(server_, table);
    return EmptyRecordArray();
  }
  Variant changes = server_.FormatEventArr(table, dimension_set_out, event_array);
  EndSelection(server_, table);
  return changes;
}

}  // namespace cdbserver
