// The members whose behaviour is still to come: each raises 445 naming itself. The tree view's
// messages pass until the view's handlers come.
#include "QorvTree.h"

namespace qorvtree {

void not_supported(const char *member) {
  throw com::Error(com::err::no_action, module, std::string("Object doesn't support this action: ") + member);
}

std::string QorvTree::ReturnFileName(const std::string &) { not_supported("ReturnFileName"); }
std::string QorvTree::ServerIP(const std::string &) { not_supported("ServerIP"); }
com::Ptr<com::IDispatch> QorvTree::CreateInWindow(const std::string &, int32_t, const std::string &,
                                                  const std::string &, const std::string &, int32_t, int32_t) {
  not_supported("CreateInWindow");
}

void QorvTree::ExecuteStandardCommand(const std::string &, const com::Ptr<forms::INode> &) {
  not_supported("ExecuteStandardCommand");
}
void QorvTree::TreeSubClass_Message(int32_t &) {}

}  // namespace qorvtree
