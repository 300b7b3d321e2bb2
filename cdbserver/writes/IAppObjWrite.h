// The members of IAppObjWrite on the server object, over its one state (cQorv6): the records and
// files that the template library generates, and the file announcements of the tree.
#pragma once

#include <string>

#include "com/facet.h"
#include "interfaces/app_obj_write.h"

namespace cdbserver {

// A forward declaration is enough here, since the header uses the server by reference; the source
// that calls its members includes sessions/cQorv6.h.
class cQorv6;

// Keeps no data of its own beyond the server reference, so what is set through this interface
// lives in the server object.
class AppObjWriteMembers final : public com::Facet<qv::IAppObjWrite> {
 public:
  // Passes the server's own unknown to the Facet base and keeps a reference to the server.
  explicit AppObjWriteMembers(cQorv6 &server);

  std::string WriteRecord(com::Ptr<qv::IRecordPath> &path, com::Variant &fields_vals, com::Variant &attributes,
                          int32_t &tag_write, int32_t &attribute_mod_rules) override;
  std::string FindRecord(com::Ptr<qv::IRecordPath> &path, com::Variant &fieldvals,
                         com::Variant &duplicate_fields) override;
  std::string UpdateRecord(com::Ptr<qv::IRecordPath> &path, std::string &row_id, com::Variant &fields_vals,
                           com::Variant &attributes, int32_t &tag_write, int32_t &attribute_mod_rules) override;
  void ReturnRecords(com::Ptr<qv::IRecordPath> &path, std::string &needed_fields, com::Variant &field_array_out,
                     com::Variant &row_id_array_out, std::string &starting_record_id,
                     int32_t &number_records) override;
  // Forwards to the server's CDBData and returns its answer unchanged; the category goes on by
  // reference, so a change to it reaches the caller.
  com::Ptr<com::IDispatch> RegisterForEvents(int32_t &event_category) override;
  bool DeleteRecord(com::Ptr<qv::IRecordPath> &path, std::string &row_id) override;
  com::Variant RecordExists(com::Ptr<qv::IRecordPath> &path, std::string &row_id,
                            com::Ptr<qv::IFields> &fields) override;
  com::Variant FilePath(com::Ptr<qv::IRecordPath> &path) override;
  void UpdatedFile(com::Ptr<qv::IRecordPath> &path) override;
  void DeletedFile(com::Ptr<qv::IRecordPath> &path) override;
  std::string get_Qorv() override;
  // Sets the path on the server, where get_Qorv reads it back.
  void put_Qorv(const std::string &qorv_path) override;
  com::Variant ReturnRecordFields(com::Ptr<qv::IRecordPath> &path, std::string &row_id) override;
  void MoveRecord(com::Ptr<qv::IRecordPath> &path, std::string &row_id, com::Variant &fields_vals) override;

 private:
  // Not owned: the server must outlive this object.
  cQorv6 &server_;
};

}  // namespace cdbserver
