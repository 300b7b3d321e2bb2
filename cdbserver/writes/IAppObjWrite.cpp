#include "writes/IAppObjWrite.h"

#include "records/member_frame.h"
#include "sessions/cQorv6.h"

namespace cdbserver {

AppObjWriteMembers::AppObjWriteMembers(cQorv6 &server) : Facet(*server.unknown()), server_(server) {}

// The hub's answer and the server's own pass to the caller as they come.
com::Ptr<com::IDispatch> AppObjWriteMembers::RegisterForEvents(int32_t &event_category) {
  return server_.CDBData.RegisterForEvents(event_category);
}
std::string AppObjWriteMembers::get_Qorv() { return server_.get_Qorv(); }
void AppObjWriteMembers::put_Qorv(const std::string &qorv_path) { server_.put_Qorv(qorv_path); }

}  // namespace cdbserver
