// The tree control as its tests drive it: its members in reach, and a log of the calls that
// reach the members whose behaviour other parts of the control give (the view domain, the
// namespace notices) and of each Terminate.
#pragma once

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "com/apartment.h"
#include "host/QorvTree.h"

namespace treetest {

class TestTree final : public qorvtree::QorvTree {
 public:
  qorvtree::TreeMembers &state() { return *this; }
  using QorvTree::AddAOInstanceNodes;
  using QorvTree::AddAOInstanceObjectNode;
  using QorvTree::AddAONode;
  using QorvTree::AddNodeToTree;
  using QorvTree::AddPlaceHolder;
  using QorvTree::BuildNodeTag;
  using QorvTree::ClearChildNodes;
  using QorvTree::ConnectServer;
  using QorvTree::EvaluateError;
  using QorvTree::ExpandAOFolder;
  using QorvTree::ExpandAOInstanceFolder;
  using QorvTree::ExpandTVarFolder;
  using QorvTree::FindParentNode;
  using QorvTree::FindRecordPathNodes;
  using QorvTree::FormatAONodeText;
  using QorvTree::IsAOContainerNode;
  using QorvTree::IsNodeLoaded;
  using QorvTree::AddTaskIcon;
  using QorvTree::LoadApplicationNode;
  using QorvTree::LoadTasks;
  using QorvTree::LoadTaskGroups;
  using QorvTree::LoaderError;
  using QorvTree::MarkNodeLoaded;
  using QorvTree::NodeClass;
  using QorvTree::ProperCase;
  using QorvTree::RegisterAORoot;
  using QorvTree::RegisterApplicationNode;
  using QorvTree::RemoveNode;
  using QorvTree::RemoveTableFieldMappings;
  using QorvTree::ReadTaskGroupCaption;
  using QorvTree::AddTVarNode;
  using QorvTree::ReturnADsClass;
  using QorvTree::ReturnAOContainerID;
  using QorvTree::ReturnAOEventNodes;
  using QorvTree::ReturnFields;
  using QorvTree::ReturnQvappIDs;
  using QorvTree::ReturnQvappPath;
  using QorvTree::ReturnRecordNodeKey;
  using QorvTree::ReturnTableDisplayFields;
  using QorvTree::ReturnTaskGroupPath;
  using QorvTree::SetNodeTagItem;
  using QorvTree::SetNodeViewDomain;
  using QorvTree::TagItem;
  std::vector<std::string> calls;
  int terminated = 0;

  void ChangeViewDomain(const com::Ptr<forms::INode> &N, int32_t NewDomainView) override {
    calls.push_back("ChangeViewDomain " + std::to_string(NewDomainView) + (N ? " node" : " Nothing"));
  }
  void PropertyChanged(std::string &ads_path, std::string &, std::string &property_name, std::string &new_value,
                       std::string &) override {
    calls.push_back("PropertyChanged " + ads_path + " " + property_name + "=" + new_value);
  }

 protected:
  void UserControl_Terminate() override {
    ++terminated;
    QorvTree::UserControl_Terminate();
  }
};

// Serves the calls that reach this thread until the tree has logged count calls, or 10 s.
inline void serve_until_logged(const TestTree &tree, size_t count) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (tree.calls.size() < count && std::chrono::steady_clock::now() < deadline) {
    com::dispatch_ready();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

}  // namespace treetest
