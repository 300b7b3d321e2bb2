// The members of ICDBData on the server object, over its one state (cQorv6): what the record grid
// reads and writes of a table.
#pragma once

#include <string>

#include "com/facet.h"
#include "interfaces/cdb_data.h"

namespace cdbserver {

// A forward declaration is enough here, since the header names the server only by reference; a
// source that calls into it needs the full type.
class cQorv6;

// Holds no data of its own beyond the server reference, so what one call leaves behind, such as a
// begun selection or a dropped event hub, is what the next call finds.
class CDBDataMembers final : public com::Facet<qv::ICDBData> {
 public:
  // Keeps a reference and hands the server's own unknown to the facet, so the server must outlive
  // this object.
  explicit CDBDataMembers(cQorv6 &server);

  com::Ptr<qv::IFields> ReturnFields(com::Ptr<qv::IRecordPath> &path) override;
  // A given row_id is written into the caller's path before the opening, so the path stays changed
  // afterwards. A failed opening raises 536 only when the deepest level names a row; with a blank
  // row the count goes ahead.
  int32_t ReturnRowPosition(com::Ptr<qv::IRecordPath> &path, com::Variant &row_id) override;
  // Tries at most twice: a server_unavailable error drops the hub and asks for another, and a
  // second such error, or a different one, goes to the caller.
  com::Ptr<com::IDispatch> RegisterForEvents(int32_t &event_category) override;
  // Wraps the id in an array (0 To 1) with the id in element 1 and element 0 left empty, then
  // takes the same tree call as DeleteRecords.
  int32_t DeleteRecord(com::Ptr<qv::IRecordPath> &path, std::string &row_id) override;
  int32_t DeleteRecords(com::Ptr<qv::IRecordPath> &path, com::Variant &row_id_array) override;
  // The field list is filled on each call that succeeds, but the count, title and child tables are
  // worked out only for arguments that were passed, which spares the row count when it is not
  // wanted.
  void TableInfo(com::Ptr<qv::IRecordPath> &path, com::Ptr<qv::IFields> &fields_out, com::Variant &table_count_out,
                 com::Variant &table_title_out, com::Variant &child_table_array_out) override;
  bool TagExists(std::string &tag_name) override;
  // True means that the message came back empty; a com::Error from the write is turned into False
  // and a text.
  bool CreateTag(std::string &tag_name, std::string &tag_attributes, bool &edit_tag,
                 std::string &error_message) override;
  std::string GetTagAttributes(std::string &tag_name, bool &exists) override;
  std::string Find(com::Ptr<qv::IRecordPath> &path, std::string &field_name, std::string &field_value,
                   std::string &starting_row_id) override;
  std::string get_Qorv() override;
  void put_Qorv(const std::string &qorv_path) override;
  // Columns come first: with 3 described fields and 2 rows read, the bounds are (0 To 3, 0 To 2),
  // and the first value of row 2 is at (1, 2).
  com::Variant ReturnRecordsArray(com::Ptr<qv::IRecordPath> &path, int32_t &number_records,
                                  com::Variant &starting_row_id, com::Variant &starting_row_position,
                                  com::Variant &row_id_array_out, bool &restrict_back_fill, bool &exclude_first,
                                  com::Variant &first_rec_pos_out) override;
  void AddRecord(com::Ptr<qv::IRecordPath> &path, const com::Variant &field_value_array,
                 const com::Variant &insert_after_row_id, std::string &error_message) override;
  void UpdateRecord(com::Ptr<qv::IRecordPath> &path, const std::string &row_id, const com::Variant &field_value_array,
                    std::string &error_message) override;
  // Here each row is a whole field array in one element, row k at index k, so a consumer of
  // ReturnRecordsArray cannot read this result with the same indexes.
  com::Variant ReturnRecordsAsArrays(com::Ptr<qv::IRecordPath> &path, int32_t &number_records,
                                     com::Variant &starting_row_id, com::Variant &starting_row_position,
                                     com::Variant &row_id_array_out, bool &restrict_back_fill, bool &exclude_first,
                                     com::Variant &first_rec_pos_out) override;
  void CopyRecord(com::Ptr<qv::IRecordPath> &source_path, com::Ptr<qv::IRecordPath> &dest_path,
                  const std::string &after_row_id, std::string &error_message) override;
  com::Variant ReturnMatchingTagsAsArray(std::string &qvapp, std::string &tag_name, com::Variant &matching_domain,
                                         com::Variant &matching_type_list, int32_t &maximum) override;
  com::Variant ReturnTasks(com::Ptr<qv::IRecordPath> &source_path) override;
  // The path's level count makes the choice: with one level or more the list is of tables related
  // to the opened one, with none it is the header tables.
  com::Variant ReturnTables(com::Ptr<qv::IRecordPath> &source_path) override;
  com::Variant TableDescription(com::Ptr<qv::IRecordPath> &source_path) override;
  com::Variant ReturnSelectionFields(com::Ptr<qv::IRecordPath> &source_path) override;
  std::string TaskName(com::Ptr<qv::IRecordPath> &path) override;
  // Works in two steps, the field's name to a handle and the handle to its text; an unopened table
  // or an unknown field gives "".
  std::string FieldHelp(com::Ptr<qv::IRecordPath> &table_path, std::string &field) override;
  std::string TableHelp(com::Ptr<qv::IRecordPath> &table_path) override;
  bool RenameTag(std::string &qvapp, std::string &source_tag_name, std::string &dest_tag_name) override;
  com::Variant FormatUpdateEArray(com::Ptr<qv::IRecordPath> &path, const std::string &row_id,
                                  int32_t &dimension_set_out, com::Variant &event_array) override;

 private:
  // Not owned.
  cQorv6 &server_;
};

}  // namespace cdbserver
