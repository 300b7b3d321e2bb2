// The application-object branch: its root and four folders, made at once, and the templates and
// template variables of a folder or container template, asked of the template server only when
// the user expands it. The server is the control's own, made on first need.
#include "ao_keys.h"
#include "com/basic.h"
#include "com/create.h"
#include "com/hresult.h"
#include "com/prompt.h"
#include "host/QorvTree.h"
#include "host/passing_over.h"
#include "localization/localization_functions.h"

namespace qorvtree {
namespace {

struct AOFolder {
  const char *node_class;
  const char *key;
};

// In the order the branch shows them; the variable folder is the one a caller may leave out.
constexpr AOFolder ao_branch_folders[] = {{NC_TVAR_FOLDER, ao_tvars_root},
                                          {NC_CFGOBJ_FOLDER, ao_config_root},
                                          {NC_FILEOBJ_FOLDER, ao_file_root},
                                          {NC_AO_FOLDER, ao_appobj_root}};

// Tells the user why the branch could not be loaded and raises the branch's own error; nodes
// added before stay.
[[noreturn]] void ao_load_failed(const com::Error &error) {
  com::prompt::msgbox(localization::LoadModuleString(module, 1009, "\r\n", error.description()),
                      com::prompt::icon_critical);
  throw com::Error(com::E_FAIL, "QorvRecordTree:LoadAOTree", localization::LoadModuleString(module, 1010));
}

}  // namespace

// The event object is kept only beside the server that handed it out: a server whose
// registration failed is not kept, so the next connection tries both again.
void QorvTree::ConnectAOServer() {
  if (mAOServer) return;
  com::Ptr<qv::IAOServer> server = com::create<qv::IAOServer>("TemplateLib.AOObjectServer");
  com::Ptr<com::IDispatch> events = server->RegisterForEvents();
  mAOServer = server;
  mAOEvent = com::Variant(events);
}

void QorvTree::LoadAOTree(bool &UseAORoot, bool &MaskTemplateVars, std::string &ParentNode,
                          const std::string &application_argument) {
  const std::string application = application_argument;
  const bool at_top = com::Trim(ParentNode).empty();
  const bool with_application = !com::Trim(application).empty();
  try {
    ConnectAOServer();
  } catch (const com::Error &error) {
    ao_load_failed(error);
  }
  const std::string root_key = at_top ? std::string(ao_root) : ParentNode + ao_separator + ao_root;
  forms::Nodes &nodes = tree().get_Nodes();
  // The one failure the caller hears of directly: nothing has changed.
  if (UseAORoot && nodes.find(root_key) != nullptr) {
    throw com::Error(com::E_FAIL, "LoadAOTree", localization::LoadModuleString(module, 1008));
  }
  try {
    std::string folders_parent = ParentNode;
    if (UseAORoot) {
      mCurrentNodeClass = mNodeClasses->Item(NC_AO_ROOT);
      const std::string caption = mCurrentNodeClass->get_Caption();
      forms::Node &root = at_top ? nodes.Add(com::Variant::missing(), forms::tvw_last, root_key, caption)
                                 : nodes.Add(com::Variant(ParentNode), forms::tvw_child, root_key, caption);
      root.put_Image(com::Variant(mCurrentNodeClass->ClosedIcon("")));
      root.put_ExpandedImage(com::Variant(mCurrentNodeClass->OpenedIcon("")));
      root.put_Tag(
          BuildNodeTag(mCurrentNodeClass, true, at_top ? "" : ReturnQvappPath(ParentNode), "", "", "", "", ""));
      if (with_application) SetNodeTagItem(root, application, tag_path);
      folders_parent = root_key;
      RegisterAORoot(root);
    }
    for (const AOFolder &folder : ao_branch_folders) {
      if (MaskTemplateVars && folder.key == ao_tvars_root) continue;
      mCurrentNodeClass = mNodeClasses->Item(folder.node_class);
      const std::string key = at_top ? std::string(folder.key) : ParentNode + ao_separator + folder.key;
      forms::Node *added = AddNodeToTree(
          com::Variant(folders_parent), com::Variant(forms::tvw_child), com::Variant(key),
          com::Variant(mCurrentNodeClass->get_Caption()), BuildNodeTag(mCurrentNodeClass, false, "", "", "", "", "", ""),
          com::Variant(mCurrentNodeClass->ClosedIcon("")), com::Variant(mCurrentNodeClass->OpenedIcon("")), true);
      if (!with_application) continue;
      if (added == nullptr) throw com::Error(com::err::object_not_set, module, "The folder " + key + " was not added");
      SetNodeTagItem(*added, application, tag_path);
    }
  } catch (const com::Error &error) {
    ao_load_failed(error);
  }
}

void QorvTree::ExpandAOFolder(const std::string &NodeKey) {
  passing_over([&] {
    com::Ptr<forms::INode> none;
    std::string no_value;
    const std::string application = com::CStr(ReturnPropertyValue("QVAPP", none, no_value, NodeKey));
    const std::string container = ReturnAOContainerID(NodeKey);
    std::string member;
    const std::string id = ao_key_of(*this, &tree().get_Nodes().Item(com::Variant(NodeKey)), &member);
    if (!mAOServer) throw com::Error(com::err::object_not_set, module, "No template server");
    com::Ptr<qv::IAOObjects> children = mAOServer->ReturnChildren(application, container, id, member);
    for (int32_t i = 1; i <= children->get_Count(); ++i) AddAONode(NodeKey, children->get_Item(com::Variant(i)));
  });
}

void QorvTree::ExpandTVarFolder(const std::string &NodeKey) {
  ConnectAOServer();
  com::Ptr<qv::IAOTVariables> constants = mAOServer->ReturnApplicationConstants(ReturnQvappPath(NodeKey));
  for (int32_t i = 1; i <= constants->get_Count(); ++i) AddTVarNode(NodeKey, constants->get_Item(com::Variant(i)), true);
}

void QorvTree::AddAOTVars(const std::string &ParentNodeKey) {
  std::string application;
  passing_over([&] {
    com::Ptr<forms::INode> none;
    std::string no_value;
    application = com::CStr(ReturnPropertyValue("QVAPP", none, no_value, ParentNodeKey));
  });
  com::Ptr<qv::IAOTVariables> variables;
  passing_over([&] {
    if (!mAOServer) throw com::Error(com::err::object_not_set, module, "No template server");
    com::Variant no_parent = com::Variant::missing();
    variables = mAOServer->ReturnTVariables(application, no_parent);
  });
  if (!variables) return;
  int32_t count = 0;
  passing_over([&] { count = variables->get_Count(); });
  for (int32_t i = 1; i <= count; ++i) {
    passing_over([&] { AddTVarNode(ParentNodeKey, variables->get_Item(com::Variant(i)), false); });
  }
}

std::string QorvTree::ReturnAOContainerID(const std::string &NodeKey) {
  forms::Node &node = tree().get_Nodes().Item(com::Variant(NodeKey));
  const std::string id = ao_key_of(*this, &node);
  if (id == ao_config_root || id == ao_appobj_root || id == ao_file_root) return ao_root;
  for (forms::Node *walked = &node; walked != nullptr; walked = walked->Parent()) {
    if (IsAOContainerNode(walked)) return ao_key_of(*this, walked);
  }
  return "";
}

bool QorvTree::IsAOContainerNode(const forms::Node *N) {
  const std::string node_class = NodeClass(N);
  return node_class == NC_APPOBJECT || node_class == NC_GROUPOBJECT;
}

}  // namespace qorvtree
