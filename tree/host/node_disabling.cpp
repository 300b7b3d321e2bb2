// Taking nodes out of use and giving them back, by key or by the record path they show in every
// loaded copy of their application; and the set-up's tidying of the table node class.
#include "QorvTree.h"
#include "com/array.h"
#include "com/basic.h"
#include "content/node_classes.h"
#include "passing_over.h"

namespace qorvtree {

std::vector<forms::Node *> QorvTree::NodesToSwitch(const std::string &NodeKey, const std::string &TablePath) {
  std::vector<std::string> keys;
  if (!com::Trim(NodeKey).empty()) {
    keys.push_back(NodeKey);
  } else {
    passing_over([&] {
      com::Variant found = FindRecordPathNodes(TablePath);
      for (int32_t i = 1; i <= found.array().ubound(); ++i) keys.push_back(com::CStr(found.array().get({i})));
    });
  }
  std::vector<forms::Node *> nodes;
  for (const std::string &key : keys) {
    if (forms::Node *node = tree().get_Nodes().find(key)) nodes.push_back(node);
  }
  return nodes;
}

bool QorvTree::HasImage(const std::string &IconKey) const {
  return !IconKey.empty() && surface_ && surface_->TreeIcons.get_ListImages().find(IconKey) != nullptr;
}

void QorvTree::DisableNode(const std::string &NodeKey, const std::string &TablePath, const std::string &IconKey) {
  for (forms::Node *node : NodesToSwitch(NodeKey, TablePath)) {
    passing_over([&] { node->put_Expanded(false); });
    if (HasImage(IconKey)) passing_over([&] { node->put_Image(com::Variant(IconKey)); });
    ClearChildNodes(node, false);
  }
}

void QorvTree::EnableNode(const std::string &NodeKey, const std::string &TablePath, const std::string &) {
  for (forms::Node *node : NodesToSwitch(NodeKey, TablePath)) {
    passing_over([&] { node->put_Expanded(false); });
    ClearChildNodes(node, false);
    AddPlaceHolder(node);
    passing_over([&] { MarkNodeUnloaded(*node); });
    passing_over([&] {
      std::string closed = mNodeClasses->Item(NodeClass(node))->ClosedIcon("");
      if (HasImage(closed)) node->put_Image(com::Variant(closed));
    });
  }
}

// "Field Mappings" properties of the table class are obsolete: they go, and the class is saved
// once when any went.
void QorvTree::RemoveTableFieldMappings() {
  passing_over([&] {
    mCurrentNodeClass = mNodeClasses->Item(NC_TABLE);
    com::Ptr<qv::INodeProperties> properties = mCurrentNodeClass->get_Properties();
    std::vector<std::string> obsolete;
    for (int32_t i = 1; i <= properties->get_Count(); ++i) {
      std::string name = properties->get_Item(com::Variant(i))->get_Name();
      if (name.starts_with("Field Mappings")) obsolete.push_back(name);
    }
    for (const std::string &name : obsolete) properties->Remove(com::Variant(name));
    if (!obsolete.empty()) mCurrentNodeClass->Save(qv::machine_hive, node_classes_key);
  });
}

}  // namespace qorvtree
