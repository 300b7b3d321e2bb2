// The members of IQorvForm on the server object, over its one state (cQorv6): the record-at-a-time
// services of form clients.
#pragma once

#include <string>

#include "com/facet.h"
#include "interfaces/qorv_form.h"

namespace cdbserver {

// Only a reference to the server is held, so its full definition can stay out of this header.
class cQorv6;

// Reading members place the table on a row, copy what the caller asked for and only then end the
// selection, because the copy is taken from the current row.
class QorvFormMembers final : public com::Facet<qv::IQorvForm> {
 public:
  explicit QorvFormMembers(cQorv6 &server);

  com::Ptr<qv::IFields> ReturnFields(com::Ptr<qv::IRecordPath> &path, std::string &title) override;
  void UpdateRObject(com::Ptr<qv::IRecordPath> &path, com::Ptr<qv::IRecord> &record_object,
                     int32_t &insert_after_position, std::string &error_message) override;
  com::Ptr<com::IDispatch> RegisterForEvents(int32_t &event_category) override;
  // Passed to the data interface's member, so a single id is wrapped for the tree in one place.
  int32_t DeleteRecord(com::Ptr<qv::IRecordPath> &path, std::string &row_id) override;
  // A position below 1 counts as left out and row_id decides; position 3 goes to the first row and
  // skips 2. Without a row the result is a null record and position_output is untouched.
  com::Ptr<qv::IRecord> ReturnRecord(com::Ptr<qv::IRecordPath> &path, const std::string &row_id,
                                     com::Variant &row_position, com::Variant &position_output) override;
  int32_t TableCount(com::Ptr<qv::IRecordPath> &path) override;
  com::Ptr<qv::IRecord> FirstRecord(com::Ptr<qv::IRecordPath> &path) override;
  // The last row is found by halving skips: with 3 rows, steps 1024 down to 4 overrun, 2 lands on
  // row 3, then 2 and 1 overrun and the search ends there.
  com::Ptr<qv::IRecord> LastRecord(com::Ptr<qv::IRecordPath> &path) override;
  bool TagExists(std::string &tag_name) override;
  bool CreateTag(std::string &tag_name, std::string &tag_attributes, std::string &err_message, bool &edit_tag) override;
  std::string GetTagAttributes(const std::string &tag_name, bool &exists) override;
  // Unlike ReturnRecord, a passed position is used whatever its value, so 0 does not fall back to
  // row_id. When no row is found, row_id_out is empty and fields_array_out keeps its old content.
  void ReturnRecordAsArray(com::Ptr<qv::IRecordPath> &path, com::Variant &fields_array_out, std::string &row_id_out,
                           const std::string &row_id, com::Variant &row_position,
                           com::Variant &position_output) override;
  void FirstRecordAsArray(com::Ptr<qv::IRecordPath> &path, com::Variant &fields_array_out,
                          std::string &row_id_out) override;
  void LastRecordAsArray(com::Ptr<qv::IRecordPath> &path, com::Variant &fields_array_out,
                         std::string &row_id_out) override;
  std::string Find(com::Ptr<qv::IRecordPath> &path, const std::string &field_name, const std::string &field_value,
                   const std::string &starting_row_id) override;
  std::string get_Qorv() override;
  void put_Qorv(const std::string &qorv_path) override;

 private:
  cQorv6 &server_;
};

}  // namespace cdbserver
