/*
 * Undoes a creating operation's work in progress and supplies steps that such operations have in
 * common. The recordsets_open_ flag lets a normal close, unwind and the destructor follow one
 * another without closing twice. After an error, unwind closes the recordsets and then ends the
 * action; the destructor releases the generation tree last.
 */
#include "creation_frame.h"

#include "com/basic.h"
#include "server/record_intents.h"

namespace templatelib {

CreationFrame::~CreationFrame() {
  passing_over([this] { close_recordsets(); });
  if (server_.RecordsetUseCount == 0) server_.RecordIntents.reset();
  if (tree_) tree_->ReleaseTree();
}

void CreationFrame::open_recordsets(const std::string &Qvapp) {
  // Abandoned records are looked for only while no recordsets are in use, and before this frame
  // opens its own. A failure here does not stop the creation.
  if (server_.RecordsetUseCount == 0) passing_over([&] { server_.RemoveAbandonedRecords(Qvapp); });
  server_.OpenInstanceRecordsets(Qvapp);
  recordsets_open_ = true;
}

void CreationFrame::close_recordsets() {
  if (!recordsets_open_) return;
  // Cleared before the call, so that an error from CloseInstanceRecordsets does not lead to a
  // second close on the way out.
  recordsets_open_ = false;
  server_.CloseInstanceRecordsets();
}

void CreationFrame::unwind() {
  passing_over([this] { close_recordsets(); });
  passing_over([this] { server_.EndServerAction(); });
  passing_over([this] { server_.RaiseEndFeedBack(); });
}

void BeginCreationFeedBack(AOObjectServer &server, bool wanted) {
  if (!wanted) return;
  int32_t action = qv::AOSA_Create;
  server.RaiseBeginFeedBack(action);
}

std::vector<com::Ptr<qv::I_AOObject>> ChildTemplates(AOObjectServer &server, const com::Ptr<AOIObject> &G) {
  const com::Ptr<qv::I_AOObject> AO = G->get_AppObject();
  std::string member = AO->get_Member();
  const com::Ptr<qv::I_AOObjects> children =
      server.ReturnChildren(G->get_Qvapp(), G->get_ContainerID(), AO->get_ID(), member);
  std::vector<com::Ptr<qv::I_AOObject>> templates;
  for (int32_t i = 1; children && i <= children->get_Count(); ++i) templates.push_back(children->get_Item(com::Variant(i)));
  return templates;
}

com::Ptr<qv::I_Instance> AddToInstanceList(const com::Ptr<qv::I_IObject> &Obj, const com::Ptr<AOIObject> &G) {
  const std::string key = G->EvaluateInstanceKey();
  Obj->get_Instances()->Add(key, G->get_Instance(), G->EvaluateInstanceBaseName(), G->EvaluateInstanceDescription(),
                            G->EvaluateInstanceDisabled() ? com::vb_true : com::vb_false);
  return Obj->get_Instances()->get_Item(com::Variant(key));
}

}  // namespace templatelib
