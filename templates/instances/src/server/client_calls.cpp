// How a client learns of the failure of an operation that goes on past the errors of its steps:
// the operation absorbs them, so that its failure path runs to its end, and the client's call
// raises the first error ReportError raised in it afterwards. Left to the operation alone, a
// client in silent mode would take a failed call for a success.
#include <optional>

#include "model/AOObjectServer.h"

namespace templatelib {

AOObjectServer::ClientCall::ClientCall(AOObjectServer &server)
    : server_(server), outer_(server.ClientReportedError) {
  server_.ClientReportedError = &reported_;
}

AOObjectServer::ClientCall::~ClientCall() { server_.ClientReportedError = outer_; }

void AOObjectServer::ClientCall::RaiseReportedError() const {
  if (reported_) throw *reported_;
}

}  // namespace templatelib
