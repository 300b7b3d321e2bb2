#include "records/IQorvTree.h"

#include "records/member_frame.h"
#include "records/session_access.h"

namespace cdbserver {

QorvTreeMembers::QorvTreeMembers(cQorv6 &server) : Facet(*server.unknown()), server_(server) {}

// ---- Session access and field descriptions: their own handlers, which pass errors on as they
// came, without the error procedure.

void QorvTreeMembers::OpenQvapp(std::string &application) {
  const com::Ptr<cQorv6> hold(&server_);
  server_.OpenQvapp(application);
}

int32_t QorvTreeMembers::get_GetSession() {
  const com::Ptr<cQorv6> hold(&server_);
  return OpenCurrentSession(server_);
}

int32_t QorvTreeMembers::GetACPointer(const com::Variant &ac, const com::Variant &ac_number, bool &force_refresh) {
  const com::Ptr<cQorv6> hold(&server_);
  return MakeACCurrent(server_, ac, ac_number, force_refresh);
}

com::Ptr<qv::IFields> QorvTreeMembers::ReturnFields(const com::Ptr<qv::IRecordPath> &path) {
  const com::Ptr<cQorv6> hold(&server_);
  return DescribeFields(server_, path);
}

// The generated files' interface answers by the same rule.
std::string QorvTreeMembers::FilePath(const com::Ptr<qv::IRecordPath> &path) {
  com::Ptr<qv::IRecordPath> file = path;
  return server_.ReturnFilePath(file);
}

// ---- Members still to come: each answers 445 until its service is built here, under the member
// frame unless its own rules say otherwise.

com::Variant QorvTreeMembers::ReturnRecords(const com::Ptr<qv::IRecordPath> &, const std::string &, const std::string &,
                                            com::Variant &, bool &, std::string &, const std::string &, std::string &,
                                            bool &) {
  NotBuilt("ReturnRecords");
}
int32_t QorvTreeMembers::get_NumAddedRecords() { NotBuilt("NumAddedRecords"); }
void QorvTreeMembers::put_NumAddedRecords(int32_t) { NotBuilt("NumAddedRecords"); }
com::Variant QorvTreeMembers::ReturnFullRecords(const com::Ptr<qv::IRecordPath> &, int32_t &, bool &,
                                                const com::Variant &, const std::string &, bool &, bool &) {
  NotBuilt("ReturnFullRecords");
}
std::string QorvTreeMembers::GetTagAttributes(const std::string &, bool &) { NotBuilt("GetTagAttributes"); }
com::Variant QorvTreeMembers::DeepCopy(com::Ptr<qv::IRecordPath> &, com::Ptr<qv::IRecordPath> &, std::string &) {
  NotBuilt("DeepCopy");
}
com::Ptr<com::IDispatch> QorvTreeMembers::ReturnMapFields(const std::string &, const std::string &) {
  NotBuilt("ReturnMapFields");
}
com::Variant QorvTreeMembers::ReturnTables(const com::Ptr<qv::IRecordPath> &) { NotBuilt("ReturnTables"); }
com::Ptr<com::IDispatch> QorvTreeMembers::RegisterForEvents(int32_t &) { NotBuilt("RegisterForEvents"); }
com::Variant QorvTreeMembers::ReturnGraphicsFiles(const com::Ptr<qv::IRecordPath> &) {
  NotBuilt("ReturnGraphicsFiles");
}
std::string QorvTreeMembers::get_Qorv() { NotBuilt("Qorv"); }
void QorvTreeMembers::put_Qorv(const std::string &) { NotBuilt("Qorv"); }

}  // namespace cdbserver
