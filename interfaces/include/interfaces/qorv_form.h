// IQorvForm, the interface of the database server QorvCDBServer.cQorv6 for forms that show and
// edit one record at a time: the first, the last or a given record as a record object or as
// arrays, its position, a search, the row count, the field descriptions with the table's title,
// and the write of a record object. Members in interface order; each member's dispatch id is its
// number (a property's get number serves its let too). Every path is a record path object.
#pragma once

#include <string>

#include "com/member_table.h"
#include "interfaces/fields.h"
#include "interfaces/record_path.h"
#include "interfaces/records.h"

namespace qv {

class IQorvForm : public com::IDispatch {
 public:
  QV_COM_INTERFACE("{79CB305A-7B11-48D3-B917-A89D9D8C413E}")
  // 1: the field descriptions, and the table's title in title.
  virtual com::Ptr<IFields> ReturnFields(com::Ptr<IRecordPath> &path, std::string &title) = 0;
  // 2: writes the record as a new row (after a position) or as the changed row it names.
  virtual void UpdateRObject(com::Ptr<IRecordPath> &path, com::Ptr<IRecord> &record_object,
                             int32_t &insert_after_position, std::string &error_message) = 0;
  virtual com::Ptr<com::IDispatch> RegisterForEvents(int32_t &event_category) = 0;
  virtual int32_t DeleteRecord(com::Ptr<IRecordPath> &path, std::string &row_id) = 0;
  // 5: a record by row identifier or by position, with its position.
  virtual com::Ptr<IRecord> ReturnRecord(com::Ptr<IRecordPath> &path, const std::string &row_id,
                                         com::Variant &row_position, com::Variant &position_output) = 0;
  virtual int32_t TableCount(com::Ptr<IRecordPath> &path) = 0;
  virtual com::Ptr<IRecord> FirstRecord(com::Ptr<IRecordPath> &path) = 0;
  virtual com::Ptr<IRecord> LastRecord(com::Ptr<IRecordPath> &path) = 0;
  virtual bool TagExists(std::string &tag_name) = 0;
  virtual bool CreateTag(std::string &tag_name, std::string &tag_attributes, std::string &err_message,
                         bool &edit_tag) = 0;
  virtual std::string GetTagAttributes(const std::string &tag_name, bool &exists) = 0;
  // 12: a record as its field array and row identifier.
  virtual void ReturnRecordAsArray(com::Ptr<IRecordPath> &path, com::Variant &fields_array_out, std::string &row_id_out,
                                   const std::string &row_id, com::Variant &row_position,
                                   com::Variant &position_output) = 0;
  virtual void FirstRecordAsArray(com::Ptr<IRecordPath> &path, com::Variant &fields_array_out,
                                  std::string &row_id_out) = 0;
  virtual void LastRecordAsArray(com::Ptr<IRecordPath> &path, com::Variant &fields_array_out,
                                 std::string &row_id_out) = 0;
  virtual std::string Find(com::Ptr<IRecordPath> &path, const std::string &field_name, const std::string &field_value,
                           const std::string &starting_row_id) = 0;
  // 16 (get and let): the installation directory.
  virtual std::string get_Qorv() = 0;
  virtual void put_Qorv(const std::string &qorv_path) = 0;
};

namespace detail {
// Keeps the library of the interface's typed proxy linked (see cdb_data.h).
bool qorv_form_proxies();
inline const bool qorv_form_proxies_loaded = qorv_form_proxies();
}  // namespace detail

}  // namespace qv
