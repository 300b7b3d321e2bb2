/*
 * Numbers the members of IAppObjWrite and defines the proxy that turns typed C++ calls into calls
 * on that interface. Each override passes its arguments in declared order to forward together with
 * the member it stands for, and keeps no state of its own. Records are addressed by an
 * IRecordPath, joined by a row ID where a single row is meant.
 */
#include "interfaces/app_obj_write.h"

#include "com/typed_proxy.h"

namespace qv {

// Qorv uses 11 for both reading and writing; 12 is unused and the methods resume at 13.
QV_COM_TABLE(IAppObjWrite,
             QV_COM_METHOD(IAppObjWrite, WriteRecord, 1),
             QV_COM_METHOD(IAppObjWrite, FindRecord, 2),
             QV_COM_METHOD(IAppObjWrite, UpdateRecord, 3),
             QV_COM_METHOD(IAppObjWrite, ReturnRecords, 4),
             QV_COM_METHOD(IAppObjWrite, RegisterForEvents, 5),
             QV_COM_METHOD(IAppObjWrite, DeleteRecord, 6),
             QV_COM_METHOD(IAppObjWrite, RecordExists, 7),
             QV_COM_METHOD(IAppObjWrite, FilePath, 8),
             QV_COM_METHOD(IAppObjWrite, UpdatedFile, 9),
             QV_COM_METHOD(IAppObjWrite, DeletedFile, 10),
             QV_COM_GET(IAppObjWrite, Qorv, 11),
             QV_COM_LET(IAppObjWrite, Qorv, 11),
             QV_COM_METHOD(IAppObjWrite, ReturnRecordFields, 13),
             QV_COM_METHOD(IAppObjWrite, MoveRecord, 14))

namespace {

// Calls by name on the proxy reach the interface's own members.
class AppObjWriteProxy final : public com::InterfaceBoundProxy<IAppObjWrite> {
 public:
  using InterfaceBoundProxy::InterfaceBoundProxy;
  // All five arguments are writable references, so the two int32_t settings need variables and
  // cannot be given as literals.
  std::string WriteRecord(com::Ptr<IRecordPath> &path, com::Variant &fields_vals, com::Variant &attributes,
                          int32_t &tag_write, int32_t &attribute_mod_rules) override {
    return forward<&IAppObjWrite::WriteRecord>(path, fields_vals, attributes, tag_write, attribute_mod_rules);
  }
  std::string FindRecord(com::Ptr<IRecordPath> &path, com::Variant &fieldvals,
                         com::Variant &duplicate_fields) override {
    return forward<&IAppObjWrite::FindRecord>(path, fieldvals, duplicate_fields);
  }
  // Takes the arguments of WriteRecord with row_id inserted second.
  std::string UpdateRecord(com::Ptr<IRecordPath> &path, std::string &row_id, com::Variant &fields_vals,
                           com::Variant &attributes, int32_t &tag_write, int32_t &attribute_mod_rules) override {
    return forward<&IAppObjWrite::UpdateRecord>(path, row_id, fields_vals, attributes, tag_write,
                                                attribute_mod_rules);
  }
  // Results come back through field_array_out and row_id_array_out, as there is no return value.
  // number_records is writable too, so reset it before reusing the variable for another call.
  void ReturnRecords(com::Ptr<IRecordPath> &path, std::string &needed_fields, com::Variant &field_array_out,
                     com::Variant &row_id_array_out, std::string &starting_record_id,
                     int32_t &number_records) override {
    forward<&IAppObjWrite::ReturnRecords>(path, needed_fields, field_array_out, row_id_array_out,
                                          starting_record_id, number_records);
  }
  com::Ptr<com::IDispatch> RegisterForEvents(int32_t &event_category) override {
    return forward<&IAppObjWrite::RegisterForEvents>(event_category);
  }
  bool DeleteRecord(com::Ptr<IRecordPath> &path, std::string &row_id) override {
    return forward<&IAppObjWrite::DeleteRecord>(path, row_id);
  }
  // The answer is a Variant, not a bool like that of DeleteRecord, so look at its type before
  // treating it as true or false.
  com::Variant RecordExists(com::Ptr<IRecordPath> &path, std::string &row_id, com::Ptr<IFields> &fields) override {
    return forward<&IAppObjWrite::RecordExists>(path, row_id, fields);
  }
  com::Variant FilePath(com::Ptr<IRecordPath> &path) override { return forward<&IAppObjWrite::FilePath>(path); }
  // UpdatedFile and DeletedFile share a signature, so the member named in forward is all that
  // separates them.
  void UpdatedFile(com::Ptr<IRecordPath> &path) override { forward<&IAppObjWrite::UpdatedFile>(path); }
  void DeletedFile(com::Ptr<IRecordPath> &path) override { forward<&IAppObjWrite::DeletedFile>(path); }
  std::string get_Qorv() override { return forward<&IAppObjWrite::get_Qorv>(); }
  void put_Qorv(const std::string &qorv_path) override { forward<&IAppObjWrite::put_Qorv>(qorv_path); }
  com::Variant ReturnRecordFields(com::Ptr<IRecordPath> &path, std::string &row_id) override {
    return forward<&IAppObjWrite::ReturnRecordFields>(path, row_id);
  }
  // Has no return value, so a row ID changed by the move could only come back through row_id.
  void MoveRecord(com::Ptr<IRecordPath> &path, std::string &row_id, com::Variant &fields_vals) override {
    forward<&IAppObjWrite::MoveRecord>(path, row_id, fields_vals);
  }
};

}  // namespace

QV_COM_PROXY(IAppObjWrite, AppObjWriteProxy)

bool detail::app_obj_write_proxies() { return true; }

}  // namespace qv
