// ICDBData, the interface of the database server QorvCDBServer.cQorv6 through which the record
// grid reads and writes a configuration table: field descriptions, row batches, positions and
// searches, tag queries, single-row writes, task and table lists, titles and help. Members in
// interface order; each member's dispatch id is its number (a property's get number serves its
// let too). Every path is a record path object.
#pragma once

#include <string>

#include "com/member_table.h"
#include "interfaces/fields.h"
#include "interfaces/record_path.h"

namespace qv {

class ICDBData : public com::IDispatch {
 public:
  QV_COM_INTERFACE("{1D30DD5E-2F66-4286-A10E-281F210FC446}")
  // 1: the field descriptions of the path's table.
  virtual com::Ptr<IFields> ReturnFields(com::Ptr<IRecordPath> &path) = 0;
  // 2: the position of a row (optional RowID) in the table's selection.
  virtual int32_t ReturnRowPosition(com::Ptr<IRecordPath> &path, com::Variant &row_id) = 0;
  // 3: the table-change hub's event object for a category.
  virtual com::Ptr<com::IDispatch> RegisterForEvents(int32_t &event_category) = 0;
  virtual int32_t DeleteRecord(com::Ptr<IRecordPath> &path, std::string &row_id) = 0;
  virtual int32_t DeleteRecords(com::Ptr<IRecordPath> &path, com::Variant &row_id_array) = 0;
  // 6: the field descriptions, and those of the optional outputs that are passed: the row
  // count, the title and the related tables' list.
  virtual void TableInfo(com::Ptr<IRecordPath> &path, com::Ptr<IFields> &fields_out, com::Variant &table_count_out,
                         com::Variant &table_title_out, com::Variant &child_table_array_out) = 0;
  virtual bool TagExists(std::string &tag_name) = 0;
  virtual bool CreateTag(std::string &tag_name, std::string &tag_attributes, bool &edit_tag,
                         std::string &error_message) = 0;
  virtual std::string GetTagAttributes(std::string &tag_name, bool &exists) = 0;
  // 10: the row identifier of the first row whose field matches the value.
  virtual std::string Find(com::Ptr<IRecordPath> &path, std::string &field_name, std::string &field_value,
                           std::string &starting_row_id) = 0;
  // 11 (get and let): the installation directory.
  virtual std::string get_Qorv() = 0;
  virtual void put_Qorv(const std::string &qorv_path) = 0;
  // 13: a batch of rows from a starting row.
  virtual com::Variant ReturnRecordsArray(com::Ptr<IRecordPath> &path, int32_t &number_records,
                                          com::Variant &starting_row_id, com::Variant &starting_row_position,
                                          com::Variant &row_id_array_out, bool &restrict_back_fill, bool &exclude_first,
                                          com::Variant &first_rec_pos_out) = 0;
  virtual void AddRecord(com::Ptr<IRecordPath> &path, const com::Variant &field_value_array,
                         const com::Variant &insert_after_row_id, std::string &error_message) = 0;
  virtual void UpdateRecord(com::Ptr<IRecordPath> &path, const std::string &row_id,
                            const com::Variant &field_value_array, std::string &error_message) = 0;
  // 16: a batch of rows from a starting row, one array per row.
  virtual com::Variant ReturnRecordsAsArrays(com::Ptr<IRecordPath> &path, int32_t &number_records,
                                             com::Variant &starting_row_id, com::Variant &starting_row_position,
                                             com::Variant &row_id_array_out, bool &restrict_back_fill,
                                             bool &exclude_first, com::Variant &first_rec_pos_out) = 0;
  virtual void CopyRecord(com::Ptr<IRecordPath> &source_path, com::Ptr<IRecordPath> &dest_path,
                          const std::string &after_row_id, std::string &error_message) = 0;
  virtual com::Variant ReturnMatchingTagsAsArray(std::string &qvapp, std::string &tag_name,
                                                 com::Variant &matching_domain, com::Variant &matching_type_list,
                                                 int32_t &maximum) = 0;
  virtual com::Variant ReturnTasks(com::Ptr<IRecordPath> &source_path) = 0;
  virtual com::Variant ReturnTables(com::Ptr<IRecordPath> &source_path) = 0;
  virtual com::Variant TableDescription(com::Ptr<IRecordPath> &source_path) = 0;
  virtual com::Variant ReturnSelectionFields(com::Ptr<IRecordPath> &source_path) = 0;
  virtual std::string TaskName(com::Ptr<IRecordPath> &path) = 0;
  virtual std::string FieldHelp(com::Ptr<IRecordPath> &table_path, std::string &field) = 0;
  virtual std::string TableHelp(com::Ptr<IRecordPath> &table_path) = 0;
  virtual bool RenameTag(std::string &qvapp, std::string &source_tag_name, std::string &dest_tag_name) = 0;
  // 27: the field-change array of a row, before (rows 1 and 2) or after (row 3) an update.
  virtual com::Variant FormatUpdateEArray(com::Ptr<IRecordPath> &path, const std::string &row_id,
                                          int32_t &dimension_set_out, com::Variant &event_array) = 0;
};

namespace detail {
// Whether the typed proxy of the interface is there, which it is once the library that holds it
// is loaded; every program that includes this header refers to it, so that the library stays
// linked where the program names none of its other symbols.
bool cdb_data_proxies();
inline const bool cdb_data_proxies_loaded = cdb_data_proxies();
}  // namespace detail

}  // namespace qv
