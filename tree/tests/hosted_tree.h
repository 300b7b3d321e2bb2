// The tree as the host sees it, for the tests of its namespace branch: its branch members in
// reach, and the members that the tree's commands give answered as the commands answer them
// ("RELOAD" empties a node and gives it its placeholder, not loaded and collapsed; "ADSPATH" and
// "QVAPPDIR" read the node), each call logged.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "com/basic.h"
#include "content/node_classes.h"
#include "host/QorvTree.h"

namespace treetest {

class HostedTree final : public qorvtree::QorvTree {
 public:
  qorvtree::TreeMembers &state() { return *this; }
  using QorvTree::AddNodeToTree;
  using QorvTree::BuildNodeTag;
  using QorvTree::ChangeViewDomain;
  using QorvTree::ExpandADsNode;
  using QorvTree::IsNodeLoaded;
  using QorvTree::LoadADsChildren;
  using QorvTree::LoadTasks;
  using QorvTree::NodeClass;
  using QorvTree::ParentADsPath;
  using QorvTree::RenameADsNode;
  using QorvTree::ReturnQvappIDs;
  using QorvTree::ReturnADsClassNodeKeys;
  using QorvTree::TagItem;
  std::vector<std::string> calls;

  void ExecuteStandardCommand(const std::string &Command, const com::Ptr<forms::INode> &N) override {
    forms::Node *node = forms::node_of(N);
    calls.push_back(Command + " " + node->get_Key());
    if (Command == "RELOAD") {
      ClearChildNodes(node, false);
      AddPlaceHolder(node);
    }
  }
  com::Variant ReturnPropertyValue(const std::string &PropertyName, com::Ptr<forms::INode> &N,
                                   std::string &PropertyValue, const std::string &) override {
    calls.push_back("ReturnPropertyValue " + PropertyName);
    const std::string word = com::UCase(PropertyName);
    if (word == "ADSPATH") return com::Variant(ReturnADSPath(N));
    if (word == "QVAPPDIR") return com::Variant(ReturnQvappPath(N, ""));
    return com::Variant(PropertyValue);
  }
  void LoadAOTree(bool &UseAORoot, bool &MaskTemplateVars, std::string &ParentNode, const std::string &application) override {
    calls.push_back("LoadAOTree " + std::to_string(UseAORoot) + " " + std::to_string(MaskTemplateVars) + " \"" +
                    ParentNode + "\" \"" + application + "\"");
  }

  // The calls logged since the last look, then forgotten.
  std::vector<std::string> take_calls() { return std::exchange(calls, {}); }
};

}  // namespace treetest
