// IQorvGrid, the interface of the database server QorvCDBServer.cQorv6 that offers a
// configuration table to a grid-like client: batches of rows as table data or arrays, paging,
// drilling into related tables and back, counts, a search, row writes and the tag queries of
// tag-typed fields. Members in interface order; each member's dispatch id is its number (a
// property's get number serves its let too). Every path is a record path object.
#pragma once

#include <string>

#include "com/member_table.h"
#include "interfaces/fields.h"
#include "interfaces/record_path.h"
#include "interfaces/records.h"

namespace qv {

class IQorvGrid : public com::IDispatch {
 public:
  QV_COM_INTERFACE("{8EF9B1FC-0D33-46E9-8DAD-48A6DB99E403}")
  // 1: a batch of rows as a batch array.
  virtual com::Variant ReturnRecords(com::Ptr<IRecordPath> &path, int32_t &number_records, bool &more_records,
                                     bool &inclusive, std::string &starting_record_id, bool &tag_attributes,
                                     bool &restrict_backward_fill) = 0;
  // 2: the row identifier of the row offset rows after (reverse: before) a row.
  virtual std::string ReturnRowID(com::Ptr<IRecordPath> &path, std::string &starting_record_id, int32_t &offset,
                                  bool &reverse) = 0;
  virtual std::string RetrieveTag(std::string &tag_name) = 0;
  virtual int32_t WriteRecord(com::Ptr<IRecordPath> &path, com::Variant &fields, const std::string &row_id,
                              std::string &error_message, bool &new_record) = 0;
  virtual bool TagExists(std::string &tag_name) = 0;
  virtual bool CreateTag(std::string &tag_name, std::string &tag_attributes, std::string &err_message,
                         bool &edit_tag) = 0;
  virtual std::string GetTagAttributes(const std::string &tag_name, bool &exists) = 0;
  // 8: the names of the related tables, joined by ",".
  virtual std::string ReturnChildCDBs(com::Ptr<IRecordPath> &path) = 0;
  // 9: the handle of the server's table-library session.
  virtual int32_t get_GetSession() = 0;
  virtual com::Ptr<IFields> ReturnFields(com::Ptr<IRecordPath> &path) = 0;
  // 11: a batch of rows as table data.
  virtual com::Ptr<ITableData> GetTableData(com::Ptr<IRecordPath> &path, int32_t &number_records, bool &more_records,
                                            bool &inclusive, std::string &starting_record_id, com::Variant &skip,
                                            com::Variant &record_id_list) = 0;
  virtual void WriteRObject(com::Ptr<IRecordPath> &path, com::Ptr<IRecord> &record_object,
                            std::string &error_message) = 0;
  virtual void UpdateRObject(com::Ptr<IRecordPath> &path, com::Ptr<IRecord> &record_object,
                             std::string &error_message) = 0;
  virtual com::Ptr<com::IDispatch> RegisterForEvents(int32_t &event_category) = 0;
  virtual int32_t DeleteRecord(com::Ptr<IRecordPath> &path, com::Variant &row_numbers) = 0;
  virtual int32_t TableCount(com::Ptr<IRecordPath> &path) = 0;
  // 17 (get and let).
  virtual bool get_EnableDebug() = 0;
  virtual void put_EnableDebug(bool rhs) = 0;
  // 19: the batch of the parent table that holds the path's parent row.
  virtual com::Ptr<ITableData> DrillUp(com::Ptr<IRecordPath> &path, int32_t &number_records, std::string &row_id,
                                       bool &more) = 0;
  // 20: the first batch of a related table below a row.
  virtual com::Ptr<ITableData> DrillDown(com::Ptr<IRecordPath> &path, const std::string &row_id,
                                         int32_t &number_records, int32_t &table_number, std::string &table_name) = 0;
  virtual void GetRecordsIntoArray(com::Ptr<IRecordPath> &path, int32_t &number_records, bool &more_records,
                                   com::Variant &record_array_out, com::Variant &row_id_array_out, bool &inclusive,
                                   std::string &starting_record_id, com::Variant &skip,
                                   com::Variant &record_id_list) = 0;
  virtual void DrillUpArray(com::Ptr<IRecordPath> &path, int32_t &number_records, std::string &row_id, bool &more,
                            com::Variant &record_array_out, com::Variant &row_id_array_out) = 0;
  virtual void DrillDownArray(com::Ptr<IRecordPath> &path, const std::string &row_id, int32_t &number_records,
                              com::Variant &record_array_out, com::Variant &row_id_array_out, int32_t &table_number,
                              std::string &table_name) = 0;
  virtual std::string Find(com::Ptr<IRecordPath> &path, const std::string &field_name, const std::string &field_value,
                           const std::string &starting_row_id) = 0;
  // 25 (get and let): the installation directory.
  virtual std::string get_Qorv() = 0;
  virtual void put_Qorv(const std::string &qorv_path) = 0;
};

namespace detail {
// Keeps the library of the interface's typed proxy linked (see cdb_data.h).
bool qorv_grid_proxies();
inline const bool qorv_grid_proxies_loaded = qorv_grid_proxies();
}  // namespace detail

}  // namespace qv
