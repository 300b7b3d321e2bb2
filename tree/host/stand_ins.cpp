// The members whose behaviour is still to come: each raises 445 naming itself. The tree view's
// messages pass until the view's handlers come.
#include "QorvTree.h"

namespace qorvtree {

void not_supported(const char *member) {
  throw com::Error(com::err::no_action, module, std::string("Object doesn't support this action: ") + member);
}

void QorvTree::LoadQvappTree(com::Variant &, std::string &, com::Variant &, const std::string &, const std::string &) {
  not_supported("LoadQvappTree");
}
void QorvTree::LoadAOTree(bool &, bool &, std::string &, const std::string &) { not_supported("LoadAOTree"); }
void QorvTree::AddAOTVars(const std::string &) { not_supported("AddAOTVars"); }
void QorvTree::UpdateAllAONodes(com::Ptr<qv::IAOObject> &, com::Ptr<forms::INode> &) {
  not_supported("UpdateAllAONodes");
}
void QorvTree::UpdateAllTVNodes(com::Ptr<qv::IAOTVariable> &, com::Ptr<forms::INode> &) {
  not_supported("UpdateAllTVNodes");
}
std::string QorvTree::ReturnFileName(const std::string &) { not_supported("ReturnFileName"); }
com::Variant QorvTree::ReturnPropertyValue(const std::string &, com::Ptr<forms::INode> &, std::string &,
                                           const std::string &) {
  not_supported("ReturnPropertyValue");
}
std::string QorvTree::ServerIP(const std::string &) { not_supported("ServerIP"); }
com::Ptr<com::IDispatch> QorvTree::CreateInWindow(const std::string &, int32_t, const std::string &,
                                                  const std::string &, const std::string &, int32_t, int32_t) {
  not_supported("CreateInWindow");
}
void QorvTree::LoadADsPath(const std::string &, std::string &) { not_supported("LoadADsPath"); }
std::string QorvTree::ReturnQorvPath(const com::Ptr<forms::INode> &, const std::string &) {
  not_supported("ReturnQorvPath");
}
std::string QorvTree::ReturnADSPath(com::Ptr<forms::INode> &) { not_supported("ReturnADSPath"); }
void QorvTree::UnloadADsRoot(const std::string &) { not_supported("UnloadADsRoot"); }
int32_t QorvTree::ReadTreeDomainView(const std::string &) { not_supported("ReadTreeDomainView"); }
void QorvTree::WriteTreeDomainView(com::Ptr<forms::INode> &, int32_t) { not_supported("WriteTreeDomainView"); }
std::string QorvTree::FindQvappKey(const std::string &) { not_supported("FindQvappKey"); }
std::string QorvTree::GetADsDisplayName(com::Ptr<qv::IADs> &) { not_supported("GetADsDisplayName"); }

void QorvTree::ClearProperties() { not_supported("ClearProperties"); }
float QorvTree::DesiredHeightTwips() { not_supported("DesiredHeightTwips"); }
float QorvTree::DesiredWidthTwips() { not_supported("DesiredWidthTwips"); }
std::string QorvTree::GetLastError() { not_supported("GetLastError"); }
com::Variant QorvTree::GetProperty(const std::string &) { not_supported("GetProperty"); }
com::Variant QorvTree::GetRequiredPropertiesList() { not_supported("GetRequiredPropertiesList"); }
int32_t QorvTree::get_hWnd() { not_supported("hWnd"); }
void QorvTree::SetProperty(const std::string &, const com::Variant &) { not_supported("SetProperty"); }
int32_t QorvTree::SetObject(const com::Ptr<com::IDispatch> &) { not_supported("SetObject"); }
int32_t QorvTree::Show() { not_supported("Show"); }
void QorvTree::SetCWFrame(const com::Ptr<com::IDispatch> &) { not_supported("SetCWFrame"); }
void QorvTree::DoSynchronize() { not_supported("DoSynchronize"); }
std::string QorvTree::get_CaptionTemplateString() { not_supported("CaptionTemplateString"); }
void QorvTree::put_CaptionTemplateString(const std::string &) { not_supported("CaptionTemplateString"); }
std::string QorvTree::get_ProductADsPath() { not_supported("ADsPath"); }
void QorvTree::put_ProductADsPath(const std::string &) { not_supported("ADsPath"); }
void QorvTree::ShowProduct() { not_supported("Show"); }

void QorvTree::PropertyChanged(std::string &, std::string &, std::string &, std::string &, std::string &) {
  not_supported("PropertyChanged");
}
void QorvTree::PropertyAdded(std::string &, std::string &, std::string &, std::string &) {
  not_supported("PropertyAdded");
}
void QorvTree::PropertyDeleted(std::string &, std::string &, std::string &) { not_supported("PropertyDeleted"); }
void QorvTree::AddedADsNode(std::string &, std::string &, std::string &) { not_supported("AddedADsNode"); }
void QorvTree::DeletedADsNode(std::string &, std::string &, std::string &) { not_supported("DeletedADsNode"); }
void QorvTree::RenamedADsNode(std::string &, std::string &, std::string &, std::string &) {
  not_supported("RenamedADsNode");
}

void QorvTree::ChangeViewDomain(const com::Ptr<forms::INode> &, int32_t) { not_supported("ChangeViewDomain"); }
void QorvTree::ExecuteStandardCommand(const std::string &, const com::Ptr<forms::INode> &) {
  not_supported("ExecuteStandardCommand");
}
void QorvTree::TreeSubClass_Message(int32_t &) {}

}  // namespace qorvtree
