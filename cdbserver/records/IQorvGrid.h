// The members of IQorvGrid on the server object, over its one state (cQorv6): table data, paging,
// drilling and row writes of grid-like clients.
#pragma once

#include <string>

#include "com/facet.h"
#include "interfaces/qorv_grid.h"

namespace cdbserver {

// Declared but not defined here, so including this header does not pull in the server's own
// headers.
class cQorv6;

// Other member groups call in here as well: the form's tag members go through this class, so a
// change to the tag calls below also changes what form clients get.
class QorvGridMembers final : public com::Facet<qv::IQorvGrid> {
 public:
  // The facet gets the server's unknown and the reference is bound once, so an object stays tied
  // to one server, which has to live longer than it does.
  explicit QorvGridMembers(cQorv6 &server);

  // The arguments are non-const references, plain flags included, so a C++ caller needs a variable
  // for each one and sees whatever is written to it.
  com::Variant ReturnRecords(com::Ptr<qv::IRecordPath> &path, int32_t &number_records, bool &more_records,
                             bool &inclusive, std::string &starting_record_id, bool &tag_attributes,
                             bool &restrict_backward_fill) override;
  std::string ReturnRowID(com::Ptr<qv::IRecordPath> &path, std::string &starting_record_id, int32_t &offset,
                          bool &reverse) override;
  std::string RetrieveTag(std::string &tag_name) override;
  int32_t WriteRecord(com::Ptr<qv::IRecordPath> &path, com::Variant &fields, const std::string &row_id,
                      std::string &error_message, bool &new_record) override;
  bool TagExists(std::string &tag_name) override;
  // The first three arguments are all strings, so swapping them still compiles. The form's
  // CreateTag passes its own on in exactly this order, and the two must stay in step.
  bool CreateTag(std::string &tag_name, std::string &tag_attributes, std::string &err_message, bool &edit_tag) override;
  // The name is const here, and the form's member relies on that, since it passes on a const name
  // of its own.
  std::string GetTagAttributes(const std::string &tag_name, bool &exists) override;
  std::string ReturnChildCDBs(com::Ptr<qv::IRecordPath> &path) override;
  int32_t get_GetSession() override;
  // Answered by the tree's ReturnFields, not by the data interface's member of the same name,
  // which describes the fields itself.
  com::Ptr<qv::IFields> ReturnFields(com::Ptr<qv::IRecordPath> &path) override;
  com::Ptr<qv::ITableData> GetTableData(com::Ptr<qv::IRecordPath> &path, int32_t &number_records, bool &more_records,
                                        bool &inclusive, std::string &starting_record_id, com::Variant &skip,
                                        com::Variant &record_id_list) override;
  void WriteRObject(com::Ptr<qv::IRecordPath> &path, com::Ptr<qv::IRecord> &record_object,
                    std::string &error_message) override;
  void UpdateRObject(com::Ptr<qv::IRecordPath> &path, com::Ptr<qv::IRecord> &record_object,
                     std::string &error_message) override;
  // Shares the data interface's registration, including its single retry with a new hub, so grid
  // and form clients register at the same hub.
  com::Ptr<com::IDispatch> RegisterForEvents(int32_t &event_category) override;
  int32_t DeleteRecord(com::Ptr<qv::IRecordPath> &path, com::Variant &row_numbers) override;
  int32_t TableCount(com::Ptr<qv::IRecordPath> &path) override;
  bool get_EnableDebug() override;
  // The value lasts as long as this object and is not passed on to the server; until the first
  // call get_EnableDebug answers false.
  void put_EnableDebug(bool rhs) override;
  com::Ptr<qv::ITableData> DrillUp(com::Ptr<qv::IRecordPath> &path, int32_t &number_records, std::string &row_id,
                                   bool &more) override;
  com::Ptr<qv::ITableData> DrillDown(com::Ptr<qv::IRecordPath> &path, const std::string &row_id,
                                     int32_t &number_records, int32_t &table_number, std::string &table_name) override;
  void GetRecordsIntoArray(com::Ptr<qv::IRecordPath> &path, int32_t &number_records, bool &more_records,
                           com::Variant &record_array_out, com::Variant &row_id_array_out, bool &inclusive,
                           std::string &starting_record_id, com::Variant &skip, com::Variant &record_id_list) override;
  void DrillUpArray(com::Ptr<qv::IRecordPath> &path, int32_t &number_records, std::string &row_id, bool &more,
                    com::Variant &record_array_out, com::Variant &row_id_array_out) override;
  void DrillDownArray(com::Ptr<qv::IRecordPath> &path, const std::string &row_id, int32_t &number_records,
                      com::Variant &record_array_out, com::Variant &row_id_array_out, int32_t &table_number,
                      std::string &table_name) override;
  std::string Find(com::Ptr<qv::IRecordPath> &path, const std::string &field_name, const std::string &field_value,
                   const std::string &starting_row_id) override;
  std::string get_Qorv() override;
  // The path is set on the shared server, so the data and form interfaces read the new value too.
  void put_Qorv(const std::string &qorv_path) override;

 private:
  // Must be bound in the constructor and cannot be pointed at another server later.
  cQorv6 &server_;
  bool debug_ = false;  // kept for EnableDebug alone
};

}  // namespace cdbserver
