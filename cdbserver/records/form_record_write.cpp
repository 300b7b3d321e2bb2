// The form's write of a record object: a change of the row it names, or a new row at the end
// or after a position, with the tags that its items carry; the written row goes back to the
// caller as a new record object.
#include <string>
#include <vector>

#include "com/array.h"
#include "com/basic.h"
#include "interfaces/tag_writes.h"
#include "records/IQorvForm.h"
#include "records/control_calls.h"
#include "records/member_frame.h"
#include "records/validation_errors.h"
#include "records/write_answers.h"
#include "sessions/cQorv6.h"
#include "tables/numbered_errors.h"

namespace cdbserver {

using com::Variant;

namespace {

struct ChangedField {
  int32_t field = 0;
  std::string name, before, value;
};

// The identifier of the row at the 1-based position; "" when none stands there.
std::string RowAtPosition(cQorv6 &server, int32_t &table, int32_t position) {
  if (ControlStatus(server, "CdbSelectFirst", table) != 0) return {};
  if (ControlStatus(server, "CdbSelectSkip", table, position - 1) != 0) return {};
  ControlStatus(server, "CdbSelectCurrent", table);
  return server.CurrentRowID(table);
}

}  // namespace

void QorvFormMembers::UpdateRObject(com::Ptr<qv::IRecordPath> &path, com::Ptr<qv::IRecord> &record_object,
                                    int32_t &insert_after_position, std::string &error_message) {
  MemberFrame(server_, [&] {
    int32_t table = 0;
    server_.OpenRecordPath(path, table);
    const std::string row = record_object->get_RowID();
    const bool change = !com::Trim(row).empty();
    int32_t sequence = 0;
    std::string after_row;
    if (change) {
      if (server_.SelectRow(table, row) != 0) {
        error_message = ServerText(text_unknown_error);
        EndSelection(server_, table);
        return;
      }
    } else if (insert_after_position > 0) {
      sequence = server_.SequenceBetweenRows(table, Variant(insert_after_position));
      // Past the last row the new row is appended, after no row.
      after_row = RowAtPosition(server_, table, insert_after_position);
      if (sequence == -1) {
        error_message = ServerText(text_cannot_insert);
        EndSelection(server_, table);
        return;
      }
      EndSelection(server_, table);
      server_.OpenRecordPath(path, table);
    }
    server_.AppendTableToPath(server_.WorkPath, table);

    std::vector<ChangedField> changed;
    com::Ptr<qv::IRecordFields> items = record_object->get_Fields();
    const int32_t count = items->get_Count();
    for (int32_t k = 1; k <= count; ++k) {
      com::Ptr<qv::IRecordField> item = items->get_Item(Variant(k));
      const std::string name = item->get_Name(), value = item->get_Value();
      if (com::Ptr<qv::ITagAttributes> tag = item->get_TagAttributes()) {
        std::string no_field;
        Variant no_message = Variant::missing();
        int32_t no_rules = 0;
        server_.CreateTag(tag->get_TagName(), tag->get_AttributeText(), qv::QV6KeepExisting, no_field, no_message,
                          no_rules);
      }
      int32_t field = 0;
      const int32_t found = ControlStatus(server_, "CdbFindFld", table, name, Variant::ref(field));
      if (found != 0) {
        // A record that names a field the table lacks is no row of it: the caller is told so.
        error_message = server_.FormatValidationError(table, 0, found, Variant(name), Variant(value),
                                                      Variant("Unknown field"));
        EndSelection(server_, table);
        return;
      }
      if (change) {
        std::string before;
        ControlStatus(server_, "FldGetValue", field, Variant::ref(before));
        changed.push_back({field, name, before, value});
      }
      ControlStatus(server_, "FldSetValue", field, value);
    }
    if (!change) {
      int32_t sequence_field = 0;
      if (ControlStatus(server_, "CdbGetSeqfld", table, Variant::ref(sequence_field)) == 0 && sequence_field != 0) {
        const int32_t set = ControlStatus(server_, "SeqSetValue", sequence_field, insert_after_position > 0 ? sequence : 0);
        if (set != 0) {
          EndSelection(server_, table);
          RaiseNumbered(529, "QorvGrid:WriteRecord||Return Value = " + std::to_string(set));
        }
      }
    }

    ValidationErrors valerr(server_);
    int32_t status = 0;
    if (change) {
      status = ControlStatus(server_, "CdbSelectUpdate", table, valerr.handle);
    } else {
      EndSelection(server_, table);
      server_.ClearRowID(table);
      status = ControlStatus(server_, "CdbRowInsert", table, valerr.handle);
      ControlStatus(server_, "CdbSelectBegin", table);
    }
    const std::string written_row = server_.CurrentRowID(table);
    server_.WorkPath->SetRowID(written_row, 0, "");
    if (status != 0) {
      error_message = status == status_validation_failed
                          ? server_.FormatValidationError(table, valerr.handle, status)
                          : ServerText(text_unknown_error);
      EndSelection(server_, table);
      return;
    }
    // The record handed back is the row as stored, current so that it carries its row number.
    server_.SelectRow(table, written_row);
    com::Array changes(com::VarType::Variant, {{0, 3}, {0, static_cast<int32_t>(changed.size())}});
    for (size_t k = 0; k < changed.size(); ++k) {
      const int32_t column = static_cast<int32_t>(k + 1);
      std::string stored;
      ControlStatus(server_, "FldGetValue", changed[k].field, Variant::ref(stored));
      changes.set({1, column}, Variant(changed[k].name));
      changes.set({2, column}, Variant(changed[k].before));
      changes.set({3, column}, Variant(stored));
    }
    record_object = server_.BuildRecord(table);
    EndSelection(server_, table);
    if (change) {
      server_.SendRecordEvent(qv::CDB_UPDATED_RECORD, Variant(std::move(changes)));
    } else {
      server_.SendRecordEvent(qv::CDB_ADDED_RECORD, Variant(after_row));
    }
  });
}

}  // namespace cdbserver
