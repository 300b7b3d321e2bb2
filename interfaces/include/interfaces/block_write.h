// ICdbBlockWrite, the interface of the database server QorvCDBServer.cQorv6 through which the
// record grid pages through a table and saves its edits in blocks of rows, and IBlockStatus,
// the grid's progress call-back that the server calls while a block call of the grid waits.
// Members in interface order; each member's dispatch id is its number. Both derive from IDispatch,
// as every interface that crosses processes here does: its calls travel through its member table.
//
// The block writers take parallel arrays of rows from index 1 (element 0 unused), write the rows
// from StartingIndex (1 when omitted) to the upper bound of RowIDArray one after the other, stop
// at the first row that cannot be written and answer 0 or the number of the reason, with the
// failed row's field, value and message in the error arguments. They never raise.
#pragma once

#include <string>

#include "com/member_table.h"
#include "interfaces/record_path.h"

namespace qv {

class IBlockStatus : public com::IDispatch {
 public:
  QV_COM_INTERFACE("{D78B4F11-A9EA-11D3-B490-006097902B63}")
  // 1: sets the progress window's bar (minimum, maximum and value, each taken as a Single) and
  // its label (description1; description2 is not used), without showing it.
  virtual void BlockStatus(com::Variant &min_val, com::Variant &max_val, com::Variant &current_val,
                           com::Variant &block_description1, com::Variant &block_description2) = 0;
  // 2: the same, then shows the window when it is hidden.
  virtual void BlockStatusBegin(com::Variant &min_val, com::Variant &max_val, com::Variant &current_val,
                                com::Variant &block_description1, com::Variant &block_description2) = 0;
  // 3: hides the window.
  virtual void BlockStatusEnd() = 0;
};

class ICdbBlockWrite : public com::IDispatch {
 public:
  QV_COM_INTERFACE("{D78B4F10-A9EA-11D3-B490-006097902B63}")
  // 1: writes changed rows in place: row i is the row that RowIDArray(i) names, its values those
  // of RecordValuesArr(i) (one per field in field order, tag-information fields left out), then
  // its ChangedFields(i) (field numbers from 0 in row 1, values in row 2); a tag that a tag field
  // names is created from TagDefinitions(i) when it is missing. A written row gets
  // WriteStatusArray(i) = 1 and its stored values in RecordValuesArr(i); a refused one 2.
  virtual int32_t UpdateBlock(const com::Variant &block_identifier, const com::Ptr<IRecordPath> &table_path,
                              com::Variant &write_status_array, const com::Variant &row_id_array,
                              com::Variant &record_values_arr, const com::Variant &changed_fields,
                              const com::Variant &tag_definitions, const com::Variant &starting_index,
                              int32_t &last_index_out, std::string &error_field, std::string &error_value,
                              std::string &error_message, com::Ptr<IBlockStatus> &status) = 0;
  // 2: up to NumberRecords rows from the start row on (the start row alone for 0 or less), each
  // a one-dimensional array of its field texts from element 1; the start as for the row batches
  // of ICDBData. RestrictBackFill is not read.
  virtual com::Variant ReturnRecordsAs1DArrays(com::Ptr<IRecordPath> &path, int32_t &number_records,
                                               const com::Variant &starting_row_id,
                                               com::Variant &starting_row_position, com::Variant &row_id_array_out,
                                               bool &restrict_back_fill, bool &exclude_first,
                                               com::Variant &first_rec_pos_out) = 0;
  // 3: appends the rows after the table's last row, in block order; RowIDArray(i) receives the new
  // row's identifier.
  virtual int32_t AddBlock(const com::Variant &block_identifier, const com::Ptr<IRecordPath> &table_path,
                           com::Variant &write_status_array, com::Variant &row_id_array,
                           com::Variant &record_values_arr, const com::Variant &changed_fields,
                           const com::Variant &tag_definitions, const com::Variant &starting_index,
                           int32_t &last_index_out, std::string &error_field, std::string &error_value,
                           std::string &error_message, com::Ptr<IBlockStatus> &status) = 0;
  // 4: inserts the rows between the row RowIDAfter and the row after it, in block order;
  // Resequence is not read.
  virtual int32_t InsertBlock(const com::Variant &block_identifier, const com::Ptr<IRecordPath> &table_path,
                              const std::string &row_id_after, com::Variant &write_status_array,
                              com::Variant &row_id_array, bool resequence, com::Variant &record_values_arr,
                              const com::Variant &changed_fields, const com::Variant &tag_definitions,
                              const com::Variant &starting_index, int32_t &last_index_out, std::string &error_field,
                              std::string &error_value, std::string &error_message,
                              com::Ptr<IBlockStatus> &status) = 0;
  // 5: deletes the rows that RowIDArray names; DeleteStatusArray becomes a new array of the same
  // upper bound with 1 for each deleted row.
  virtual int32_t DeleteBlock(const com::Variant &block_identifier, const com::Ptr<IRecordPath> &table_path,
                              com::Variant &delete_status_array, const com::Variant &row_id_array,
                              const com::Variant &starting_index, int32_t &last_index_out,
                              std::string &error_message, com::Ptr<IBlockStatus> &status) = 0;
};

namespace detail {
// Whether the typed proxies of the two interfaces are there, which they are once the library that
// holds them is loaded; every program that includes this header refers to it, so that the
// library stays linked where the program names none of its other symbols.
bool block_write_proxies();
inline const bool block_write_proxies_loaded = block_write_proxies();
}  // namespace detail

}  // namespace qv
