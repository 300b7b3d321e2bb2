#include "records/ICDBData.h"

#include <string>
#include <utility>

#include "com/array.h"
#include "com/basic.h"
#include "com/error.h"
#include "interfaces/tag_writes.h"
#include "records/batch_reader.h"
#include "records/control_calls.h"
#include "records/member_frame.h"
#include "records/row_count.h"
#include "records/session_access.h"
#include "records/table_lists.h"
#include "sessions/cQorv6.h"
#include "tables/numbered_errors.h"

namespace cdbserver {

namespace {

using com::Variant;

// The current row of a batch's table as RetrieveFields gives it, its columns found at the first.
class BatchFields {
 public:
  Variant Current(cQorv6 &server, int32_t &table) {
    bool no_tag_attributes = false;
    com::Ptr<qv::IFields> no_fields;
    return server.RetrieveFields(table, no_tag_attributes, no_fields, columns_);
  }

 private:
  cQorv6::FieldColumns columns_;
};

// A batch of rows each as RetrieveFields gives it, (0 To m) with element 0 empty.
class RowsAsArrays final : public RowShape {
 public:
  com::Array EmptyBatch(int32_t) override { return com::Array(com::VarType::Variant, {{0, 0}}); }
  void AddRow(cQorv6 &server, int32_t &table, com::Array &batch, int32_t k) override {
    batch.redim_preserve({{0, k}});
    // The row is moved into its element, not copied.
    *batch.ref({k}).ref_variable() = fields_.Current(server, table);
  }

 private:
  BatchFields fields_;
};

// A batch of (0 To F, 0 To m), F the number of described fields: element (j, k) the value of the
// j-th field that RetrieveFields lists for row k. Tag-information fields are described but carry
// no value, so the values after them move up by one index each.
class RowsAsColumns final : public RowShape {
 public:
  com::Array EmptyBatch(int32_t field_count) override {
    fields_ = field_count;
    return com::Array(com::VarType::Variant, {{0, field_count}, {0, 0}});
  }
  void AddRow(cQorv6 &server, int32_t &table, com::Array &batch, int32_t k) override {
    const Variant row = row_fields_.Current(server, table);
    const com::Array &values = row.array();
    batch.redim_preserve({{0, fields_}, {0, k}});
    for (int32_t j = 1; j <= values.ubound(2); ++j) batch.set({j, k}, values.get({2, j}));
  }

 private:
  int32_t fields_ = 0;
  BatchFields row_fields_;
};

// The source of a numbered error of a member: "ICDBData:<member>||Return Value = <status>" and
// the pairs.
std::string MemberSource(cQorv6 &server, const char *member, int32_t status, const std::string &name,
                         const std::string &value) {
  std::string source = std::string("ICDBData:") + member + "||Return Value = " + std::to_string(status);
  server.AppendErrorPair(source, name, value);
  return source;
}

// What answer makes of the table that path opens, in the member frame; the selection the opening
// began is ended before the answer.
template <class Answer>
Variant OnOpenedTable(cQorv6 &server, com::Ptr<qv::IRecordPath> &path, Answer &&answer) {
  return MemberFrame(server, [&] {
    int32_t table = 0;
    server.OpenRecordPath(path, table);
    Variant result = answer(table);
    EndSelection(server, table);
    return result;
  });
}

// A help text of path's table as lookup (the table, the status of the opening) finds it; "" when
// anything fails on the way, and the selection ended in any case.
template <class Lookup>
std::string HelpText(cQorv6 &server, com::Ptr<qv::IRecordPath> &path, Lookup &&lookup) {
  const com::Ptr<cQorv6> hold(&server);
  std::string help;
  int32_t table = 0;
  try {
    const int32_t status = server.OpenRecordPath(path, table);
    help = lookup(table, status);
  } catch (const com::Error &) {
    // Help is there or it is not: a failed lookup answers what was found, which is nothing.
  }
  try {
    EndSelection(server, table);
  } catch (const com::Error &) {
  }
  return help;
}

}  // namespace

CDBDataMembers::CDBDataMembers(cQorv6 &server) : Facet(*server.unknown()), server_(server) {}

com::Ptr<qv::IFields> CDBDataMembers::ReturnFields(com::Ptr<qv::IRecordPath> &path) {
  return DescribeFields(server_, path);
}

int32_t CDBDataMembers::ReturnRowPosition(com::Ptr<qv::IRecordPath> &path, Variant &row_id) {
  return MemberFrame(server_, [&] {
    if (!row_id.is_missing()) path->SetRowID(com::CStr(row_id), 0, "");
    int16_t levels = 0;
    path->LevelCount(levels);
    std::string row;
    if (levels > 0) path->LevelRowID(levels, "", row);
    int32_t table = 0;
    const int32_t status = server_.OpenRecordPath(path, table);
    // The position of a row the selection does not hold would be that of whatever row the
    // failed seek left current.
    if (status != 0 && !com::Trim(row).empty()) {
      EndSelection(server_, table);
      RaiseNumbered(536, MemberSource(server_, "ReturnRowPosition", status, "Row Number", row));
    }
    const int32_t position = server_.CountRowsBySkipping(table);
    ControlStatus(server_, "CdbSelectEnd", table);
    return position;
  });
}

com::Ptr<com::IDispatch> CDBDataMembers::RegisterForEvents(int32_t &event_category) {
  // The clients of a hub that is gone register again: they get the new hub's object.
  for (bool again = false;; again = true) {
    if (!server_.HubAtHand()) com::raise(com::err::object_not_set);
    try {
      return server_.EventHub->RegisterForEvents(event_category);
    } catch (const com::Error &error) {
      if (again || error.number() != com::err::server_unavailable) throw;
      server_.EventHub.reset();
    }
  }
}

void CDBDataMembers::TableInfo(com::Ptr<qv::IRecordPath> &path, com::Ptr<qv::IFields> &fields_out,
                               Variant &table_count_out, Variant &table_title_out, Variant &child_table_array_out) {
  MemberFrame(server_, [&] {
    if (!table_count_out.is_missing()) table_count_out.assign(Variant(TableRowCount(server_, path)));
    fields_out = DescribeFields(server_, path);
    int32_t table = 0;
    if (!table_title_out.is_missing()) {
      server_.OpenRecordPath(path, table);
      table_title_out.assign(Variant(ControlText(server_, "CdbGetTitle", table)));
    }
    if (!child_table_array_out.is_missing()) {
      server_.OpenRecordPath(path, table);
      child_table_array_out.assign(RelatedTableList(server_, table));
    }
    EndSelection(server_, table);
  });
}

std::string CDBDataMembers::Find(com::Ptr<qv::IRecordPath> &path, std::string &field_name, std::string &field_value,
                                 std::string &starting_row_id) {
  return com::CStr(server_.FindMatchingRow(path, field_name, field_value, starting_row_id));
}

std::string CDBDataMembers::get_Qorv() { return server_.get_Qorv(); }
void CDBDataMembers::put_Qorv(const std::string &qorv_path) { server_.put_Qorv(qorv_path); }

Variant CDBDataMembers::ReturnRecordsArray(com::Ptr<qv::IRecordPath> &path, int32_t &number_records,
                                           Variant &starting_row_id, Variant &starting_row_position,
                                           Variant &row_id_array_out, bool &, bool &exclude_first,
                                           Variant &first_rec_pos_out) {
  return MemberFrame(server_, [&] {
    RowsAsColumns shape;
    return ReadRowBatch(server_, path, number_records, {starting_row_id, starting_row_position, exclude_first},
                        row_id_array_out, first_rec_pos_out, shape);
  });
}

Variant CDBDataMembers::ReturnRecordsAsArrays(com::Ptr<qv::IRecordPath> &path, int32_t &number_records,
                                              Variant &starting_row_id, Variant &starting_row_position,
                                              Variant &row_id_array_out, bool &, bool &exclude_first,
                                              Variant &first_rec_pos_out) {
  return MemberFrame(server_, [&] {
    RowsAsArrays shape;
    return ReadRowBatch(server_, path, number_records, {starting_row_id, starting_row_position, exclude_first},
                        row_id_array_out, first_rec_pos_out, shape);
  });
}

Variant CDBDataMembers::ReturnTasks(com::Ptr<qv::IRecordPath> &source_path) {
  return TaskList(server_, source_path);
}

Variant CDBDataMembers::ReturnTables(com::Ptr<qv::IRecordPath> &source_path) {
  return OnOpenedTable(server_, source_path, [&](int32_t table) {
    int16_t levels = 0;
    source_path->LevelCount(levels);
    return levels >= 1 ? RelatedTableList(server_, table) : HeaderTableList(server_);
  });
}

Variant CDBDataMembers::TableDescription(com::Ptr<qv::IRecordPath> &source_path) {
  return OnOpenedTable(server_, source_path,
                       [&](int32_t table) { return Variant(ControlText(server_, "CdbGetTitle", table)); });
}

Variant CDBDataMembers::ReturnSelectionFields(com::Ptr<qv::IRecordPath> &source_path) {
  return OnOpenedTable(server_, source_path,
                       [&](int32_t table) { return Variant(server_.ReturnNeededSelectionFields(table)); });
}

std::string CDBDataMembers::TaskName(com::Ptr<qv::IRecordPath> &path) {
  int32_t table = 0;
  server_.OpenRecordPath(path, table);
  // The selection the opening began stays begun.
  return ControlText(server_, "AcGetTask", server_.CfgAC);
}

std::string CDBDataMembers::FieldHelp(com::Ptr<qv::IRecordPath> &table_path, std::string &field) {
  return HelpText(server_, table_path, [&](int32_t table, int32_t) {
    int32_t handle = 0;
    if (table == 0 || ControlStatus(server_, "CdbFindFld", table, field, Variant::ref(handle)) != 0) return std::string();
    return ControlText(server_, "CdbHelpFld", table, handle);
  });
}

std::string CDBDataMembers::TableHelp(com::Ptr<qv::IRecordPath> &table_path) {
  return HelpText(server_, table_path, [&](int32_t table, int32_t status) {
    return status == 0 ? ControlText(server_, "CdbHelpTable", table) : std::string();
  });
}

// ---- Tag queries and the tag write. An error of the library's control while testing a tag or
// reading its attributes reaches the caller as it is.

bool CDBDataMembers::TagExists(std::string &tag_name) { return server_.TagExists(tag_name); }

std::string CDBDataMembers::GetTagAttributes(std::string &tag_name, bool &exists) {
  return server_.GetTagAttributes(tag_name, exists);
}

Variant CDBDataMembers::ReturnMatchingTagsAsArray(std::string &qvapp, std::string &tag_name,
                                                  Variant &matching_domain, Variant &matching_type_list,
                                                  int32_t &maximum) {
  return MemberFrame(server_, [&] {
    return server_.ReturnMatchingTagsAsArray(qvapp, tag_name, matching_domain, matching_type_list, maximum);
  });
}

// The write never raises: a refused or failed write answers False with the error message it
// gathered, or else with the error that stopped it.
bool CDBDataMembers::CreateTag(std::string &tag_name, std::string &tag_attributes, bool &edit_tag,
                               std::string &error_message) {
  const com::Ptr<cQorv6> hold(&server_);
  std::string no_field;
  int32_t no_rules = 0;
  Variant message{std::string()};
  try {
    server_.CreateTag(tag_name, tag_attributes, edit_tag ? qv::QV6ModifyExisting : qv::QV6KeepExisting, no_field,
                      message, no_rules);
  } catch (const com::Error &error) {
    // A write that failed before it gathered a message of its own is told by its error, so
    // that no failure reaches the caller without a word.
    error_message = com::CStr(message);
    if (error_message.empty()) {
      error_message = std::to_string(error.number()) + " " + error.description() + " (" + error.source() + ")";
    }
    return false;
  }
  error_message = com::CStr(message);
  return error_message.empty();
}

bool CDBDataMembers::RenameTag(std::string &qvapp, std::string &source_tag_name, std::string &dest_tag_name) {
  return MemberFrame(server_, [&] { return server_.RenameTag(qvapp, source_tag_name, dest_tag_name); });
}

// Deletions have no handler of their own: the tree's errors reach the caller as it raised them.
int32_t CDBDataMembers::DeleteRecord(com::Ptr<qv::IRecordPath> &path, std::string &row_id) {
  com::Array rows(com::VarType::Variant, {{0, 1}});
  rows.set({1}, Variant(row_id));
  return server_.QorvTree.DeleteRecord(path, Variant(std::move(rows)));
}

int32_t CDBDataMembers::DeleteRecords(com::Ptr<qv::IRecordPath> &path, Variant &row_ids) {
  return server_.QorvTree.DeleteRecord(path, row_ids);
}

}  // namespace cdbserver
