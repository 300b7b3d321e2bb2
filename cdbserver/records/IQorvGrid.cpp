#include "records/IQorvGrid.h"

#include "records/member_frame.h"

namespace cdbserver {

QorvGridMembers::QorvGridMembers(cQorv6 &server) : Facet(*server.unknown()), server_(server) {}

// ---- Members still to come: each answers 445 until its service is built here, under the member
// frame unless its own rules say otherwise.

com::Variant QorvGridMembers::ReturnRecords(com::Ptr<qv::IRecordPath> &, int32_t &, bool &, bool &, std::string &,
                                            bool &, bool &) {
  NotBuilt("ReturnRecords");
}
std::string QorvGridMembers::ReturnRowID(com::Ptr<qv::IRecordPath> &, std::string &, int32_t &, bool &) {
  NotBuilt("ReturnRowID");
}
std::string QorvGridMembers::RetrieveTag(std::string &tag_name) {
  return MemberFrame(server_, [&] { return server_.RetrieveTag(tag_name); });
}
int32_t QorvGridMembers::WriteRecord(com::Ptr<qv::IRecordPath> &, com::Variant &, const std::string &, std::string &,
                                     bool &) {
  NotBuilt("WriteRecord");
}
bool QorvGridMembers::TagExists(std::string &tag_name) {
  return MemberFrame(server_, [&] { return server_.TagExists(tag_name); });
}
bool QorvGridMembers::CreateTag(std::string &, std::string &, std::string &, bool &) { NotBuilt("CreateTag"); }
std::string QorvGridMembers::GetTagAttributes(const std::string &tag_name, bool &exists) {
  return MemberFrame(server_, [&] { return server_.GetTagAttributes(tag_name, exists); });
}
std::string QorvGridMembers::ReturnChildCDBs(com::Ptr<qv::IRecordPath> &) { NotBuilt("ReturnChildCDBs"); }
int32_t QorvGridMembers::get_GetSession() { NotBuilt("GetSession"); }
com::Ptr<qv::IFields> QorvGridMembers::ReturnFields(com::Ptr<qv::IRecordPath> &) { NotBuilt("ReturnFields"); }
com::Ptr<qv::ITableData> QorvGridMembers::GetTableData(com::Ptr<qv::IRecordPath> &, int32_t &, bool &, bool &,
                                                       std::string &, com::Variant &, com::Variant &) {
  NotBuilt("GetTableData");
}
void QorvGridMembers::WriteRObject(com::Ptr<qv::IRecordPath> &, com::Ptr<qv::IRecord> &, std::string &) {
  NotBuilt("WriteRObject");
}
void QorvGridMembers::UpdateRObject(com::Ptr<qv::IRecordPath> &, com::Ptr<qv::IRecord> &, std::string &) {
  NotBuilt("UpdateRObject");
}
com::Ptr<com::IDispatch> QorvGridMembers::RegisterForEvents(int32_t &) { NotBuilt("RegisterForEvents"); }
int32_t QorvGridMembers::DeleteRecord(com::Ptr<qv::IRecordPath> &, com::Variant &) { NotBuilt("DeleteRecord"); }
int32_t QorvGridMembers::TableCount(com::Ptr<qv::IRecordPath> &) { NotBuilt("TableCount"); }
bool QorvGridMembers::get_EnableDebug() { NotBuilt("EnableDebug"); }
void QorvGridMembers::put_EnableDebug(bool) { NotBuilt("EnableDebug"); }
com::Ptr<qv::ITableData> QorvGridMembers::DrillUp(com::Ptr<qv::IRecordPath> &, int32_t &, std::string &, bool &) {
  NotBuilt("DrillUp");
}
com::Ptr<qv::ITableData> QorvGridMembers::DrillDown(com::Ptr<qv::IRecordPath> &, const std::string &, int32_t &,
                                                    int32_t &, std::string &) {
  NotBuilt("DrillDown");
}
void QorvGridMembers::GetRecordsIntoArray(com::Ptr<qv::IRecordPath> &, int32_t &, bool &, com::Variant &,
                                          com::Variant &, bool &, std::string &, com::Variant &, com::Variant &) {
  NotBuilt("GetRecordsIntoArray");
}
void QorvGridMembers::DrillUpArray(com::Ptr<qv::IRecordPath> &, int32_t &, std::string &, bool &, com::Variant &,
                                   com::Variant &) {
  NotBuilt("DrillUpArray");
}
void QorvGridMembers::DrillDownArray(com::Ptr<qv::IRecordPath> &, const std::string &, int32_t &, com::Variant &,
                                     com::Variant &, int32_t &, std::string &) {
  NotBuilt("DrillDownArray");
}
std::string QorvGridMembers::Find(com::Ptr<qv::IRecordPath> &, const std::string &, const std::string &,
                                  const std::string &) {
  NotBuilt("Find");
}
std::string QorvGridMembers::get_Qorv() { NotBuilt("Qorv"); }
void QorvGridMembers::put_Qorv(const std::string &) { NotBuilt("Qorv"); }

}  // namespace cdbserver
