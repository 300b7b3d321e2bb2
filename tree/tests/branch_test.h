// A hosted tree at run time on its test site over the branch namespace; BranchTest has no relay:
// the namespace's changes are made but reach no tree, so a test hands the tree its notices itself.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "branch_fixture.h"
#include "com/basic.h"
#include "com/registration.h"
#include "com/testing/com_environment.h"
#include "hosted_tree.h"
#include "tree_site.h"

namespace treetest {

// A hosted tree on its test site over the branch namespace, let go as the workbench does.
class HostedTreeTest : public com::testing::ComTest {
 protected:
  void SetUp() override {
    write_branch_namespace();
    site_.attach(*tree_);
  }
  ~HostedTreeTest() override {
    host::PropertyBag dropped;
    site_.release(*tree_, dropped);
  }

  forms::Nodes &nodes() { return tree_->tree_surface()->Tree.get_Nodes(); }
  forms::Node *node(const std::string &key) { return nodes().find(key); }
  std::string item(const std::string &key, int32_t index) {
    forms::Node *shown = node(key);
    return shown != nullptr ? tree_->TagItem(*shown, index) : "<no node " + key + ">";
  }
  void load(const std::string &path, std::string parent = "") { tree_->LoadADsPath(path, parent); }
  // The root shown and each of keys expanded, in order.
  void load_expanded(std::initializer_list<std::string> keys) {
    load(ns_root);
    for (const std::string &key : keys) {
      ASSERT_NE(nullptr, node(key)) << key;
      tree_->ExpandADsNode(*node(key));
    }
  }
  // The keys of the children of key, in order.
  std::vector<std::string> children(const std::string &key) {
    std::vector<std::string> keys;
    for (forms::Node *child = node(key)->Child(); child != nullptr; child = child->Next()) keys.push_back(child->get_Key());
    return keys;
  }
  std::string namespace_property(const std::string &path, const std::string &name) {
    return com::CStr(host::bind_object(path)->Get(name));
  }

  com::Ptr<HostedTree> tree_ = com::make<HostedTree>();
  TreeSite site_;
};

class BranchTest : public HostedTreeTest {
 protected:
  void SetUp() override {
    settings::Changes no_relay;
    no_relay.remove_key(com::classes_key("Sablecast.AOEventServer"));
    ASSERT_EQ(settings::Status::ok, settings::apply(settings::Scope::machine, no_relay));
    HostedTreeTest::SetUp();
  }
};

}  // namespace treetest
