#include "records/IQorvForm.h"

#include "com/basic.h"
#include "records/control_calls.h"
#include "records/member_frame.h"
#include "records/row_count.h"
#include "records/session_access.h"
#include "sessions/cQorv6.h"
#include "tables/shared_ac_tables.h"

namespace cdbserver {

using com::Variant;

namespace {

// Where a reading member's row is, on a table that the path just opened (opened the status of
// the opening): at the 1-based position, when by_position; else the row that row_id names,
// when it is not blank; else where the opening left the table. 0 when a row stands there: a
// position past the last row, or before the first, has none.
int32_t PositionOn(cQorv6 &server, int32_t &table, int32_t opened, bool by_position, const Variant &position,
                   const std::string &row_id) {
  if (table == 0) return opened != 0 ? opened : -1;
  if (by_position) {
    int32_t status = ControlStatus(server, "CdbSelectFirst", table);
    if (status == 0) status = ControlStatus(server, "CdbSelectSkip", table, com::CLng(position) - 1);
    if (status != 0) return status;
    int32_t number = 0;
    ControlStatus(server, "CdbRowno", table, Variant::ref(number));
    return ControlStatus(server, "CdbSelectRowno", table, number);
  }
  if (!com::Trim(row_id).empty()) return server.SelectRow(table, row_id);
  return opened;
}

// The record object of the current row, with its row number.
com::Ptr<qv::IRecord> CurrentRecord(cQorv6 &server, int32_t &table) {
  com::Ptr<qv::IRecord> record = server.BuildRecord(table);
  server.SetRecordRowNumber(record, table);
  return record;
}

Variant CurrentFields(cQorv6 &server, int32_t &table) {
  bool without_tags = false;
  com::Ptr<qv::IFields> no_fields;
  return server.RetrieveFields(table, Variant::missing(), without_tags, no_fields);
}

// Makes the last row of table's selection current, reached forward from the first row in steps
// that halve where they overrun; its status. The library's own move to the last row seeks with
// the select-field values of the row read before, so on a table whose key is all select fields
// it stays on the first row.
int32_t MoveToLastRow(cQorv6 &server, int32_t table) {
  const int32_t first = ControlStatus(server, "CdbSelectFirst", table);
  if (first != 0) return first;
  int32_t kept = 0;
  ControlStatus(server, "CdbRowno", table, Variant::ref(kept));
  for (int32_t step = 1024; step >= 1;) {
    if (ControlStatus(server, "CdbSelectSkip", table, step) == 0) {
      ControlStatus(server, "CdbRowno", table, Variant::ref(kept));
    } else {
      ControlStatus(server, "CdbSelectRowno", table, kept);
      step /= 2;
    }
  }
  return ControlStatus(server, "CdbSelectRowno", table, kept);
}

// The first or last row of path's selection, as answer makes it of the table; found false when
// the selection is empty.
template <class Answer>
void AtEnd(cQorv6 &server, com::Ptr<qv::IRecordPath> &path, bool last, Answer &&answer) {
  MemberFrame(server, [&] {
    int32_t table = 0;
    server.OpenRecordPath(path, table);
    const bool found =
        table != 0 && (last ? MoveToLastRow(server, table) : ControlStatus(server, "CdbSelectFirst", table)) == 0;
    answer(table, found);
    EndSelection(server, table);
  });
}

com::Ptr<qv::IRecord> RecordAtEnd(cQorv6 &server, com::Ptr<qv::IRecordPath> &path, bool last) {
  com::Ptr<qv::IRecord> record;
  AtEnd(server, path, last, [&](int32_t &table, bool found) {
    if (found) record = CurrentRecord(server, table);
  });
  return record;
}

void ArrayAtEnd(cQorv6 &server, com::Ptr<qv::IRecordPath> &path, bool last, Variant &fields_array_out,
                std::string &row_id_out) {
  AtEnd(server, path, last, [&](int32_t &table, bool found) {
    row_id_out.clear();
    if (!found) return;
    fields_array_out.assign(CurrentFields(server, table));
    row_id_out = server.CurrentRowID(table);
  });
}

}  // namespace

QorvFormMembers::QorvFormMembers(cQorv6 &server) : Facet(*server.unknown()), server_(server) {}

com::Ptr<qv::IFields> QorvFormMembers::ReturnFields(com::Ptr<qv::IRecordPath> &path, std::string &title) {
  return MemberFrame(server_, [&] {
    cQorv6::SharedACTables shared(server_);
    com::Ptr<qv::IFields> fields = DescribeFieldsForOpening(server_, path);
    int32_t table = 0;
    server_.OpenRecordPath(path, table);
    title = ControlText(server_, "CdbGetTitle", table);
    EndSelection(server_, table);
    return fields;
  });
}

com::Ptr<com::IDispatch> QorvFormMembers::RegisterForEvents(int32_t &event_category) {
  return server_.CDBData.RegisterForEvents(event_category);
}

com::Ptr<qv::IRecord> QorvFormMembers::ReturnRecord(com::Ptr<qv::IRecordPath> &path, const std::string &row_id,
                                                    Variant &row_position, Variant &position_output) {
  return MemberFrame(server_, [&] {
    int32_t table = 0;
    const int32_t opened = server_.OpenRecordPath(path, table);
    // Left out, the position is no position: the row is the one row_id names, as for the
    // array form.
    const bool by_position = !row_position.is_missing() && com::CDbl(row_position) >= 1;
    com::Ptr<qv::IRecord> record;
    if (PositionOn(server_, table, opened, by_position, row_position, row_id) == 0) {
      record = CurrentRecord(server_, table);
      if (!position_output.is_missing()) position_output.assign(Variant(server_.CountRowsBySkipping(table)));
    }
    EndSelection(server_, table);
    return record;
  });
}

void QorvFormMembers::ReturnRecordAsArray(com::Ptr<qv::IRecordPath> &path, Variant &fields_array_out,
                                          std::string &row_id_out, const std::string &row_id, Variant &row_position,
                                          Variant &position_output) {
  MemberFrame(server_, [&] {
    int32_t table = 0;
    const int32_t opened = server_.OpenRecordPath(path, table);
    row_id_out.clear();
    if (PositionOn(server_, table, opened, !row_position.is_missing(), row_position, row_id) == 0) {
      fields_array_out.assign(CurrentFields(server_, table));
      row_id_out = server_.CurrentRowID(table);
      if (!position_output.is_missing()) position_output.assign(Variant(server_.CountRowsBySkipping(table)));
    }
    EndSelection(server_, table);
  });
}

int32_t QorvFormMembers::TableCount(com::Ptr<qv::IRecordPath> &path) { return TableRowCount(server_, path); }

com::Ptr<qv::IRecord> QorvFormMembers::FirstRecord(com::Ptr<qv::IRecordPath> &path) {
  return RecordAtEnd(server_, path, false);
}

com::Ptr<qv::IRecord> QorvFormMembers::LastRecord(com::Ptr<qv::IRecordPath> &path) {
  return RecordAtEnd(server_, path, true);
}

void QorvFormMembers::FirstRecordAsArray(com::Ptr<qv::IRecordPath> &path, Variant &fields_array_out,
                                         std::string &row_id_out) {
  ArrayAtEnd(server_, path, false, fields_array_out, row_id_out);
}

void QorvFormMembers::LastRecordAsArray(com::Ptr<qv::IRecordPath> &path, Variant &fields_array_out,
                                        std::string &row_id_out) {
  ArrayAtEnd(server_, path, true, fields_array_out, row_id_out);
}

std::string QorvFormMembers::Find(com::Ptr<qv::IRecordPath> &path, const std::string &field_name,
                                  const std::string &field_value, const std::string &starting_row_id) {
  return com::CStr(server_.FindMatchingRow(path, field_name, field_value, starting_row_id));
}

bool QorvFormMembers::TagExists(std::string &tag_name) { return server_.QorvGrid.TagExists(tag_name); }

std::string QorvFormMembers::GetTagAttributes(const std::string &tag_name, bool &exists) {
  return server_.QorvGrid.GetTagAttributes(tag_name, exists);
}

std::string QorvFormMembers::get_Qorv() { return server_.get_Qorv(); }
void QorvFormMembers::put_Qorv(const std::string &qorv_path) { server_.put_Qorv(qorv_path); }

int32_t QorvFormMembers::DeleteRecord(com::Ptr<qv::IRecordPath> &path, std::string &row_id) {
  return server_.CDBData.DeleteRecord(path, row_id);
}

bool QorvFormMembers::CreateTag(std::string &tag_name, std::string &tag_attributes, std::string &error_message,
                                bool &edit_tag) {
  return server_.QorvGrid.CreateTag(tag_name, tag_attributes, error_message, edit_tag);
}

}  // namespace cdbserver
