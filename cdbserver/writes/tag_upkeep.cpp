// Block writes of the tag table: each row is a tag, so it is updated or deleted through the
// library's tag operations, which validate it and carry the change into the tables that use it.
#include <array>

#include "com/array.h"
#include "com/basic.h"
#include "sessions/ErrorCodes.h"
#include "sessions/cQorv6.h"

namespace cdbserver {

using com::UCase;
using com::Variant;

namespace {

// The columns of a row that reach its tag, and whether the value goes in upper case.
struct TagColumn {
  // Must be in upper case: tag_column raises only the name it looks for.
  const char *field;
  // A member pointer, since the attribute's number is read from the session's Constants when the
  // row is written.
  int32_t CfgConstants::*attribute;
  bool upper_case;
};

// Change bits have no entry, so a block update leaves them as loaded from the stored tag.
constexpr std::array<TagColumn, 8> tag_columns{{
    {"TAGNAME", &CfgConstants::QVCFGTAG_ATTR_NAME, false},
    {"TAGDOMAIN", &CfgConstants::QVCFGTAG_ATTR_DOMAIN, true},
    {"TAGTYPE", &CfgConstants::QVCFGTAG_ATTR_TYPE, true},
    {"TAGDIMEN", &CfgConstants::QVCFGTAG_ATTR_DIMEN, false},
    {"TAGDESCR", &CfgConstants::QVCFGTAG_ATTR_DESCR, false},
    {"TAGPERWHEN", &CfgConstants::QVCFGTAG_ATTR_PERWHEN, false},
    {"TAGDEFAULT", &CfgConstants::QVCFGTAG_ATTR_DFLTVAL, false},
    {"TAGMSGLEN", &CfgConstants::QVCFGTAG_ATTR_MSGLEN, false},
}};

// Null means that the column does not reach the tag; the caller then skips it.
const TagColumn *tag_column(const std::string &field_name) {
  for (const TagColumn &column : tag_columns) {
    if (UCase(field_name) == column.field) return &column;
  }
  return nullptr;
}

// Rows are counted from 1, so a missing start means the whole block.
int32_t first_index(const Variant &starting_index) { return starting_index.is_missing() ? 1 : com::CLng(starting_index); }

}  // namespace

int32_t cQorv6::IsObjectTable(int32_t table) { return UCase(ControlText("CdbGetName", table)) == "OBJECT" ? 1 : 0; }

// Returns 0, or the number of the error that stopped the block; rows written before it stay
// written. last_index_out is the last row written, and write_status must come in as an array that
// covers the rows: 1 is written, 2 refused by the library.
int32_t cQorv6::UpdateTagFromRow(const Variant &block_identifier, com::Ptr<qv::IRecordPath> &table_path,
                                 Variant &write_status, const Variant &row_ids, const Variant &record_values,
                                 const Variant &changed_fields, const Variant &starting_index, int32_t &last_index_out,
                                 std::string &error_field, std::string &error_value, std::string &error_message) {
  int32_t table = 0;
  OpenRecordPath(table_path, table);
  const std::string application = table_path->get_Application();
  const int32_t last = row_ids.array().ubound();
  int32_t object_table = 0, tag = 0, valerr = 0;
  // Destroying a handle that was destroyed already (0) does nothing.
  auto release = [&] {
    CfgStatus("ValErrDestroy", Variant::ref(valerr));
    CfgStatus("TagDestroy", Variant::ref(tag));
  };
  // The common way out for an error inside the loop. It frees the handles, ends both selections
  // and turns the number into the message.
  auto stop = [&](int32_t number) {
    release();
    CfgStatus("CdbSelectEnd", table);
    CfgStatus("ObjSelectEnd", object_table);
    error_field.clear();
    error_value.clear();
    error_message = ErrorDescription(static_cast<int16_t>(number));
    FlushEvents(block_identifier);  // the rows written before are announced
    return number;
  };

  for (int32_t i = first_index(starting_index); i <= last; ++i) {
    if (SelectRow(table, com::CStr(row_ids.array().get({i}))) != 0) return stop(536);
    const Variant values = record_values.array().get({i});
    int32_t field = 0;
    // Field 0 of the row holds the tag's name. It is read before anything is written, because the
    // stored tag can only be found under the name it has now.
    if (CfgStatus("CdbNthFld", table, 0, Variant::ref(field)) != 0) return stop(539);
    const std::string old_name = CfgValue("FldGetValue", field);
    const int32_t found = CfgStatus("ObjGetCdb", CfgSession, Variant::ref(object_table));
    CfgStatus("ObjSelectEnd", object_table);
    if (found != 0) return stop(526);
    if (CfgStatus("TagCreate", Variant::ref(tag)) != 0) return stop(524);
    CfgStatus("ObjSelectBegin", object_table);
    // Loads the stored tag into the record, so attributes for which the row brings no value keep
    // theirs.
    if (CfgStatus("ObjSelectName", object_table, old_name, tag) != 0) return stop(539);

    // The row's fields with the values to write, and what each held before.
    const int32_t n = values.array().ubound();
    // Index 0 is unused in both arrays. row_fields holds name and value to write; changes holds
    // name, value before and value after, for the record event.
    com::Array row_fields(com::VarType::Variant, {{0, 2}, {0, n}});
    com::Array changes(com::VarType::Variant, {{0, 3}, {0, n}});
    for (int32_t u = 1; u <= n; ++u) {
      // Values count from 1 and fields from 0: value 1 belongs to field 0.
      if (CfgStatus("CdbNthFld", table, u - 1, Variant::ref(field)) != 0) return stop(536);
      const Variant name(ControlText("FldGetName", field));
      const Variant value = values.array().get({u});
      row_fields.set({1, u}, name);
      row_fields.set({2, u}, value);
      changes.set({1, u}, name);
      // The value before must be taken here, ahead of ObjSelectUpdate.
      changes.set({2, u}, Variant(CfgValue("FldGetValue", field)));
      changes.set({3, u}, value);
    }
    // Changed fields override the row's values for the tag, not in the field-change array.
    const Variant row_changes = changed_fields.is_array() ? changed_fields.array().get({i}) : Variant();
    if (row_changes.is_array()) {
      const Variant listed(row_fields);
      for (int32_t k = 1; k <= row_changes.array().ubound(2); ++k) {
        // The field number in a change list goes to the library as it is, so it counts from 0:
        // number 2 is the field of value 3 in the row.
        if (CfgStatus("CdbNthFld", table, com::CLng(row_changes.array().get({1, k})), Variant::ref(field)) != 0) {
          return stop(528);
        }
        // Matched by field name. A changed field that is not among the row's values has no place
        // in the array and is passed over.
        const int32_t p = Strings->FindInRow(listed, 1, ControlText("FldGetName", field));
        if (p > 0) row_fields.set({2, p}, row_changes.array().get({2, k}));
      }
    }
    for (int32_t u = 1; u <= n; ++u) {
      const TagColumn *column = tag_column(com::CStr(row_fields.get({1, u})));
      if (column == nullptr) continue;
      const std::string value = com::CStr(row_fields.get({2, u}));
      if (CfgStatus("TagSetAttrval", tag, Constants.*column->attribute, column->upper_case ? UCase(value) : value) != 0) {
        return stop(524);
      }
    }

    CfgStatus("ValErrCreate", Variant::ref(valerr));
    // The library validates the tag here. Only a refusal at this point marks the row 2; the
    // earlier stops leave its status untouched.
    if (CfgStatus("ObjSelectUpdate", object_table, tag, valerr) != 0) {
      write_status.array().set({i}, Variant(int32_t{2}));
      return stop(524);
    }
    // The tag record and the validation errors are made anew for each row, so they are freed at
    // the end of each.
    release();
    write_status.array().set({i}, Variant(int32_t{1}));
    last_index_out = i;
    SendTagEvent(qv::CDB_UPDATED_TAG, application, old_name);
    QueueRecordEvent(qv::CDB_UPDATED_RECORD, Variant(std::move(changes)));
  }
  release();
  CfgStatus("ObjSelectEnd", object_table);
  CfgStatus("CdbSelectEnd", table);
  FlushEvents(block_identifier);
  return 0;
}

// Unlike the update, it makes the status array itself, and a tag the library refuses to delete
// does not stop the block; other errors do. Rows before the starting index, and those not reached,
// keep an empty status.
int32_t cQorv6::DeleteTagOfRow(const Variant &block_identifier, com::Ptr<qv::IRecordPath> &table_path,
                               Variant &delete_status, const Variant &row_ids, const Variant &starting_index,
                               int32_t &last_index_out, std::string &error_message, const Variant & /*status*/) {
  int32_t table = 0;
  OpenRecordPath(table_path, table);
  const std::string application = table_path->get_Application();
  const int32_t last = row_ids.array().ubound();
  delete_status = Variant(com::Array(com::VarType::Variant, {{0, last}}));
  int32_t object_table = 0, tag = 0, answer = 0;
  bool row_selected = false;
  auto stop = [&](int32_t number) {
    CfgStatus("TagDestroy", Variant::ref(tag));  // 0 once destroyed: nothing happens then
    // The row's selection is closed early in each pass, so the flag tells whether there is still
    // one to end.
    if (row_selected) CfgStatus("CdbSelectEnd", table);
    CfgStatus("ObjSelectEnd", object_table);
    error_message = ErrorDescription(static_cast<int16_t>(number));
    FlushEvents(block_identifier);
    return number;
  };

  for (int32_t i = first_index(starting_index); i <= last; ++i) {
    // Set before the attempt, so that a selection which fails is ended by stop as well.
    row_selected = true;
    if (SelectRow(table, com::CStr(row_ids.array().get({i}))) != 0) return stop(536);
    int32_t field = 0;
    if (CfgStatus("CdbNthFld", table, 0, Variant::ref(field)) != 0) return stop(539);
    if (CfgStatus("TagCreate", Variant::ref(tag)) != 0) return stop(524);
    // Copied out while the row is still selected; the search and the event below need it after the
    // selection has ended.
    const std::string name = CfgValue("FldGetValue", field);
    CfgStatus("CdbSelectEnd", table);
    row_selected = false;
    const int32_t found = CfgStatus("ObjGetCdb", CfgSession, Variant::ref(object_table));
    CfgStatus("ObjSelectEnd", object_table);
    if (found != 0) return stop(526);
    CfgStatus("ObjSelectBegin", object_table);
    if (CfgStatus("ObjSelectName", object_table, name, tag) != 0) return stop(539);
    // The record only served to place the selection on the tag: ObjSelectDelete takes the table
    // alone and deletes what is selected there.
    CfgStatus("TagDestroy", Variant::ref(tag));

    if (CfgStatus("ObjSelectDelete", object_table) != 0) {
      // The tag stays; the rows deleted so far are announced and the block goes on.
      CfgStatus("ObjSelectEnd", object_table);
      error_message = ErrorDescription(540);
      delete_status.array().set({i}, Variant(int32_t{2}));
      // Kept to the end even if later rows succeed: with the second of three refused, the statuses
      // are 1, 2, 1, last_index_out is 3 and the answer is 540.
      answer = 540;
      FlushEvents(block_identifier);
      continue;
    }
    delete_status.array().set({i}, Variant(int32_t{1}));
    last_index_out = i;
    // The tag's event is sent at once, while the row's is queued until FlushEvents.
    SendTagEvent(qv::CDB_DELETED_TAG, application, name);
    QueueRecordEvent(qv::CDB_DELETED_RECORD);
  }
  CfgStatus("ObjSelectEnd", object_table);
  FlushEvents(block_identifier);
  return answer;
}

}  // namespace cdbserver
