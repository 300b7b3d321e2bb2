#include "records/IQorvForm.h"

#include "records/member_frame.h"

namespace cdbserver {

QorvFormMembers::QorvFormMembers(cQorv6 &server) : Facet(*server.unknown()), server_(server) {}

// ---- Members still to come: each answers 445 until its service is built here, under the member
// frame unless its own rules say otherwise.

com::Ptr<qv::IFields> QorvFormMembers::ReturnFields(com::Ptr<qv::IRecordPath> &, std::string &) {
  NotBuilt("ReturnFields");
}
void QorvFormMembers::UpdateRObject(com::Ptr<qv::IRecordPath> &, com::Ptr<qv::IRecord> &, int32_t &, std::string &) {
  NotBuilt("UpdateRObject");
}
com::Ptr<com::IDispatch> QorvFormMembers::RegisterForEvents(int32_t &) { NotBuilt("RegisterForEvents"); }
int32_t QorvFormMembers::DeleteRecord(com::Ptr<qv::IRecordPath> &, std::string &) { NotBuilt("DeleteRecord"); }
com::Ptr<qv::IRecord> QorvFormMembers::ReturnRecord(com::Ptr<qv::IRecordPath> &, const std::string &, com::Variant &,
                                                    com::Variant &) {
  NotBuilt("ReturnRecord");
}
int32_t QorvFormMembers::TableCount(com::Ptr<qv::IRecordPath> &) { NotBuilt("TableCount"); }
com::Ptr<qv::IRecord> QorvFormMembers::FirstRecord(com::Ptr<qv::IRecordPath> &) { NotBuilt("FirstRecord"); }
com::Ptr<qv::IRecord> QorvFormMembers::LastRecord(com::Ptr<qv::IRecordPath> &) { NotBuilt("LastRecord"); }
bool QorvFormMembers::TagExists(std::string &) { NotBuilt("TagExists"); }
bool QorvFormMembers::CreateTag(std::string &, std::string &, std::string &, bool &) { NotBuilt("CreateTag"); }
std::string QorvFormMembers::GetTagAttributes(const std::string &, bool &) { NotBuilt("GetTagAttributes"); }
void QorvFormMembers::ReturnRecordAsArray(com::Ptr<qv::IRecordPath> &, com::Variant &, std::string &,
                                          const std::string &, com::Variant &, com::Variant &) {
  NotBuilt("ReturnRecordAsArray");
}
void QorvFormMembers::FirstRecordAsArray(com::Ptr<qv::IRecordPath> &, com::Variant &, std::string &) {
  NotBuilt("FirstRecordAsArray");
}
void QorvFormMembers::LastRecordAsArray(com::Ptr<qv::IRecordPath> &, com::Variant &, std::string &) {
  NotBuilt("LastRecordAsArray");
}
std::string QorvFormMembers::Find(com::Ptr<qv::IRecordPath> &, const std::string &, const std::string &,
                                  const std::string &) {
  NotBuilt("Find");
}
std::string QorvFormMembers::get_Qorv() { NotBuilt("Qorv"); }
void QorvFormMembers::put_Qorv(const std::string &) { NotBuilt("Qorv"); }

}  // namespace cdbserver
