// The writes of IQorvGrid: a row added or updated from a list of values or from a record
// object, announced with the fields it changed; tags; deletions through the tree's.
#include <functional>
#include <optional>
#include <vector>

#include "com/array.h"
#include "com/basic.h"
#include "interfaces/tag_writes.h"
#include "records/IQorvGrid.h"
#include "records/control_calls.h"
#include "records/member_frame.h"
#include "records/validation_errors.h"
#include "sessions/cQorv6.h"
#include "tables/numbered_errors.h"

namespace cdbserver {

using com::Variant;

namespace {

std::string StatusSource(const char *lead, int32_t status) {
  return std::string(lead) + "||Return Value = " + std::to_string(status);
}

// The value a write gives field number i (from 0) of a given name, or none when the field keeps
// the value the row buffer holds.
using ValueOf = std::function<std::optional<std::string>(int32_t i, int32_t field, const std::string &name)>;

// How many of the table's fields (of field_count) a write sets, from the first.
using CountOf = std::function<int32_t(int32_t field_count)>;

// Writes the first fields of the row that row_id names (a new row when new_record) with the
// values value_of gives; 0 when written and announced, 1 when the library refused the row,
// error_message then holding why.
int32_t WriteFieldValues(cQorv6 &server, com::Ptr<qv::IRecordPath> &path, const CountOf &count_of,
                         const ValueOf &value_of, const std::string &row_id, std::string &error_message,
                         bool new_record) {
  int32_t table = 0;
  server.OpenRecordPath(path, table);
  auto end_selection = [&] { ControlStatus(server, "CdbSelectEnd", table); };
  if (!new_record) {
    const int32_t status = server.SelectRow(table, row_id);
    if (status != 0) {
      end_selection();
      std::string source = StatusSource("QorvGrid_WriteRecord", status);
      server.AppendErrorPair(source, "Row Number", row_id);
      RaiseNumbered(536, source);
    }
  }
  server.AppendTableToPath(server.WorkPath, table);

  // One row per written field: its name, its value before and its value after. Each row is of
  // the field itself, also after tag-information fields, which a row of all values leaves out.
  com::Array changes(com::VarType::Variant, {{0, 3}, {0, 0}});
  std::vector<int32_t> written;
  const int32_t count = count_of(ControlStatus(server, "CdbNumFld", table));
  for (int32_t i = 0; i < count; ++i) {
    int32_t field = 0;
    const int32_t status = ControlStatus(server, "CdbNthFld", table, i, Variant::ref(field));
    if (status != 0) {
      end_selection();
      std::string source = StatusSource("QorvGrid:WriteRecord", status);
      server.AppendErrorPair(source, "Field ", " " + std::to_string(i + 1));
      RaiseNumbered(528, source);
    }
    const std::string name = ControlText(server, "FldGetName", field);
    const std::string before = FieldValue(server, field);
    const std::string value = value_of(i, field, name).value_or(before);
    if (!new_record) {
      const int32_t k = changes.ubound(2) + 1;
      changes.redim_preserve({{0, 3}, {0, k}});
      changes.set({1, k}, Variant(name));
      changes.set({2, k}, Variant(before));
      changes.set({3, k}, Variant(value));
    }
    const int32_t set = ControlStatus(server, "FldSetValue", field, value);
    if (set != 0) {
      end_selection();
      std::string source = StatusSource("QorvTree:WriteRecord", set);
      server.AppendErrorPair(source, "FldName", name);
      server.AppendErrorPair(source, "FldValue", value);
      RaiseNumbered(530, source);
    }
    written.push_back(field);
  }
  int32_t sequence = 0;
  if (new_record && ControlStatus(server, "CdbGetSeqfld", table, Variant::ref(sequence)) == 0) {
    // 0 places the new row after the last one; an updated row keeps its place.
    const int32_t status = ControlStatus(server, "SeqSetValue", sequence, 0);
    if (status != 0) {
      end_selection();
      RaiseNumbered(529, StatusSource("QorvGrid:WriteRecord", status));
    }
  }

  ValidationErrors errors(server);
  int32_t status = 0;
  if (new_record) {
    end_selection();
    server.ClearRowID(table);
    status = ControlStatus(server, "CdbRowInsert", table, errors.handle);
  } else {
    status = ControlStatus(server, "CdbSelectUpdate", table, errors.handle);
    // The values as stored, after the library's conversions.
    if (status == 0 && ControlStatus(server, "CdbSelectCurrent", table) == 0) {
      for (size_t k = 0; k < written.size(); ++k) {
        changes.set({3, static_cast<int32_t>(k + 1)}, Variant(FieldValue(server, written[k])));
      }
    }
  }
  server.WorkPath->SetRowID(server.CurrentRowID(table), 0, "");
  if (status != 0) {
    error_message = server.FormatValidationError(table, errors.handle, status);
    end_selection();
    return 1;
  }
  end_selection();
  if (new_record) {
    server.SendRecordEvent(qv::CDB_ADDED_RECORD, Variant(std::string()));
  } else {
    server.SendRecordEvent(qv::CDB_UPDATED_RECORD, Variant(std::move(changes)));
  }
  return 0;
}

// The values of a record object by field name: a field takes the value of the item of its name,
// unless it is a tag-information field or repeats the name of the field before it; any other
// field keeps its value. The records the server hands out leave tag-information fields out, so
// their items do not stand at the positions of their fields.
int32_t WriteRecordObject(cQorv6 &server, com::Ptr<qv::IRecordPath> &path, com::Ptr<qv::IRecord> &record,
                          const std::string &row_id, std::string &error_message, bool new_record) {
  com::Ptr<qv::IRecordFields> items = record->get_Fields();
  std::string previous;
  const ValueOf by_name = [&](int32_t, int32_t field, const std::string &name) -> std::optional<std::string> {
    const bool repeated = name == previous;
    previous = name;
    if (repeated || ControlStatus(server, "FldGetFlag", field, server.Constants.QVCFGFLD_FLAG_TAGINFO) ==
                        server.Constants.QVCFG_E_GOOD) {
      return std::nullopt;
    }
    com::Ptr<qv::IRecordField> item = items->get_Item(Variant(name));
    if (!item) return std::nullopt;
    return item->get_Value();
  };
  const CountOf every_field = [](int32_t field_count) { return field_count; };
  return WriteFieldValues(server, path, every_field, by_name, row_id, error_message, new_record);
}

}  // namespace

int32_t QorvGridMembers::WriteRecord(com::Ptr<qv::IRecordPath> &path, Variant &fields, const std::string &row_id,
                                     std::string &error_message, bool &new_record) {
  return MemberFrame(server_, [&] {
    const com::Array &values = fields.array();
    const CountOf smaller = [&](int32_t field_count) {
      com::Array counts(com::VarType::Variant, {{0, 1}});
      counts.set({0}, Variant(field_count));
      counts.set({1}, Variant(values.ubound()));
      return static_cast<int32_t>(server_.Strings->Smallest(Variant(std::move(counts))));
    };
    const ValueOf by_position = [&](int32_t i, int32_t, const std::string &) -> std::optional<std::string> {
      return com::CStr(values.get({i + 1}));
    };
    return WriteFieldValues(server_, path, smaller, by_position, row_id, error_message, new_record);
  });
}

// The record's write answers nothing: a refused row shows in error_message alone.
void QorvGridMembers::WriteRObject(com::Ptr<qv::IRecordPath> &path, com::Ptr<qv::IRecord> &record_object,
                                   std::string &error_message) {
  MemberFrame(server_, [&] {
    std::string message;
    WriteRecordObject(server_, path, record_object, "0", message, true);
    error_message = message;
  });
}

void QorvGridMembers::UpdateRObject(com::Ptr<qv::IRecordPath> &path, com::Ptr<qv::IRecord> &record_object,
                                    std::string &error_message) {
  MemberFrame(server_, [&] {
    std::string message;
    WriteRecordObject(server_, path, record_object, record_object->get_RowID(), message, false);
    error_message = message;
  });
}

bool QorvGridMembers::CreateTag(std::string &tag_name, std::string &tag_attributes, std::string &,
                                bool &edit_tag) {
  const com::Ptr<cQorv6> hold(&server_);
  try {
    std::string no_field;
    Variant no_message = Variant::missing();
    int32_t no_rules = 0;
    server_.CreateTag(tag_name, tag_attributes, edit_tag ? qv::QV6ModifyExisting : qv::QV6KeepExisting, no_field,
                      no_message, no_rules);
    return true;
  } catch (const com::Error &) {
    return false;
  }
}

int32_t QorvGridMembers::DeleteRecord(com::Ptr<qv::IRecordPath> &path, Variant &row_numbers) {
  return server_.QorvTree.DeleteRecord(path, row_numbers);
}

}  // namespace cdbserver
