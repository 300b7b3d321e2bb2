// The control's one connection to the configuration database server: a server process of its
// own, made on first need and kept until Terminate, with its change-event object and its
// table-access control.
#include "com/basic.h"
#include "com/create.h"
#include "com/late_binding.h"
#include "host/QorvTree.h"
#include "host/passing_over.h"
#include "interfaces/event_hub.h"

namespace qorvtree {

// Errors reach the caller's handling; a server given through QorvObj stays, without events.
void QorvTree::ConnectServer() {
  if (!mServer) {
    mServer = com::CreateObject("QorvCDBServer.cQorv6").object();
    // A new server process starts on the installation of its environment; the control's own,
    // given before there was a server to pass it to, is the one its loads check.
    if (!com::Trim(Qorv).empty()) {
      passing_over([&] {
        if (auto server = com::query<qv::IQorvTree>(mServer)) server->put_Qorv(Qorv);
      });
    }
  }
  if (!mQorvObj) {
    com::Ptr<qv::IQorvTree> server = com::query<qv::IQorvTree>(mServer);
    if (!server) throw com::Error(com::err::type_mismatch, module, "The server object offers no IQorvTree");
    int32_t category = 0;
    com::Ptr<qv::IQorvEventServer> events = com::query<qv::IQorvEventServer>(server->RegisterForEvents(category));
    if (!events) throw com::Error(com::err::type_mismatch, module, "The server's event object is no event server");
    mQorvObj = server;
    mQorvEvents = com::Variant(events);
  }
  if (!mTableAccess.is_object()) mTableAccess = com::get(com::Variant(mServer), "SessionHandle");
}

}  // namespace qorvtree
