// The namespace's notices as the relay hands them to a tree, and the view domain of an
// application changed from the tree without a relay: which nodes come, go, change and reload.
#include <gtest/gtest.h>

#include "branch_test.h"
#include "com/array.h"

namespace {

using namespace treetest;
using namespace qorvtree;

// Calls the tree's notice handlers directly, in the way a relay would, and checks which nodes
// appear, vanish, get new keys or reload. A notice only reports a change, so most tests first make
// that change in the namespace and then send the notice by hand. SetUp shows and expands the
// branch down to the installation and then empties the list of recorded calls, so take_calls()
// returns only what a test caused. The view domain tests send no notice: there the tree itself has
// to update its nodes and store the value.
class NoticeTest : public BranchTest {
 protected:
  void SetUp() override {
    BranchTest::SetUp();
    load_expanded({ns_root, ns_workspaces, ns_plant, ns_inst});
    tree_->take_calls();
  }
  void added(std::string path, std::string ads_class, std::string name) { tree_->AddedADsNode(path, ads_class, name); }
  void deleted(std::string path, std::string ads_class, std::string name) {
    tree_->DeletedADsNode(path, ads_class, name);
  }
  void renamed(std::string path, std::string new_name, std::string ads_class, std::string name) {
    tree_->RenamedADsNode(path, new_name, ads_class, name);
  }
  // The new value comes before the old one, in the order PropertyChanged takes them.
  void changed(std::string path, std::string ads_class, std::string property, std::string new_value,
               std::string old_value) {
    tree_->PropertyChanged(path, ads_class, property, new_value, old_value);
  }
  std::vector<std::string> registered() {
    std::vector<std::string> keys;
    const com::Variant all = tree_->AllQvappIDs();
    // Element 0 is skipped, as the keys start at 1; with no application registered the result is
    // an empty list.
    for (int32_t i = 1; i <= all.array().ubound(); ++i) keys.push_back(com::CStr(all.array().get({i})));
    return keys;
  }
  com::Ptr<forms::INode> shown(const std::string &key) { return forms::node_object(node(key)); }
};

// Spare was empty and therefore hidden. The notice names only the workspace, so the tree has to
// add Spare below the root before it can add North below Spare.
TEST_F(NoticeTest, AWorkspaceAddedToAnEmptyWorkspacesContainerBringsTheContainerFirst) {
  expect_made(host::add_object(ns_spare, "North", "Workspace"));
  added(ns_spare + "/North", "Workspace", "North");
  ASSERT_NE(nullptr, node(ns_spare));
  EXPECT_EQ(ns_root, node(ns_spare)->Parent()->get_Key());
  EXPECT_EQ(std::vector<std::string>{ns_spare + "/North"}, children(ns_spare));

  // A parent that is not shown and is no workspaces container: nothing.
  expect_made(host::add_object(ns_root + "Tag_Explorers", "Lab", "Folder"));
  added(ns_root + "Tag_Explorers/Lab", "Folder", "Lab");
  EXPECT_EQ(nullptr, node(ns_root + "Tag_Explorers/Lab"));
  EXPECT_EQ(nullptr, node(ns_root + "Tag_Explorers"));
}

// The same notice as for a shown root, but here only Plant is loaded. The container has no root
// node to go under, so neither it nor the workspace appears.
TEST_F(BranchTest, WithoutTheRootNodeAWorkspaceOfAHiddenContainerIsNotShown) {
  load(ns_plant);
  expect_made(host::add_object(ns_spare, "North", "Workspace"));
  std::string path = ns_spare + "/North", ads_class = "Workspace", name = "North";
  tree_->AddedADsNode(path, ads_class, name);
  EXPECT_EQ(nullptr, node(ns_spare));
  EXPECT_EQ(nullptr, node(path));
}

TEST_F(NoticeTest, DeletingTheLastWorkspaceTakesItsContainerAndAnApplicationIsFoundByItsParentAndName) {
  // Expanding Plant2 registers App3 as the fourth application, so the count of 3 after the
  // deletion shows that its entry was removed.
  tree_->ExpandADsNode(*node(ns_plant2));
  expect_made(host::delete_object(ns_plant2));
  deleted(ns_plant2, "Workspace", "Plant2");
  EXPECT_EQ(nullptr, node(ns_plant2));
  // The container stays while Plant is still in it; it goes with the last workspace, further down.
  EXPECT_EQ(std::vector<std::string>{ns_plant}, children(ns_workspaces));
  EXPECT_EQ(3, tree_->AllQvappIDs().array().ubound()) << "App3's entry went with its node";

  // The notice gives the path ns_plant + "/App2", but the node's key is ns_plant + "::APP2". The
  // handler has to build the key from the parent path and the name, as looking up the path finds
  // no node.
  deleted(ns_plant + "/App2", "Qvapp", "App2");
  EXPECT_EQ(nullptr, node(ns_plant + "::APP2"));

  expect_made(host::delete_object(ns_plant));
  deleted(ns_plant, "Workspace", "Plant");
  EXPECT_EQ(nullptr, node(ns_workspaces));
  EXPECT_EQ(std::vector<std::string>{}, registered());
}

TEST_F(NoticeTest, ARenamedApplicationTakesItsNewKeyAndLaterNoticesOfItsDirectoryStillFindIt) {
  // The node is opened first so that the later check can tell that the rename closed it.
  node(plant_app1)->put_Expanded(true);
  expect_made(host::rename_object(ns_app1, "Main"));
  renamed(ns_app1, "Main", "Qvapp", "App1");
  const std::string main_key = ns_inst + "::MAIN";
  ASSERT_EQ(nullptr, node(plant_app1));
  ASSERT_NE(nullptr, node(main_key));
  EXPECT_EQ("Main", node(main_key)->get_Text());
  EXPECT_EQ(ns_inst + "/Main", item(main_key, tag_identifier));
  EXPECT_EQ("Main", item(main_key, tag_display_name));
  EXPECT_EQ("/apps/a1", item(main_key, tag_path));
  EXPECT_EQ("10.0.0.5", item(main_key, tag_server));
  EXPECT_EQ("1", item(main_key, tag_view_domain));
  EXPECT_FALSE(node(main_key)->get_Expanded());
  // Only a new placeholder is left below the node, so its content is loaded again at the next
  // expansion.
  EXPECT_EQ(std::vector<std::string>{main_key + "/PlaceHolder"}, children(main_key));

  // The notice arrives under the new path. It finds the node only if the rename updated the
  // identifier and the entry for its directory as well as the key.
  changed(ns_inst + "/Main", "Qvapp", "QvappDir", "/apps/moved", "/apps/a1");
  EXPECT_EQ("/apps/moved", item(main_key, tag_path));
  EXPECT_EQ("/apps/moved", item(plant_refapp, tag_path));
  EXPECT_EQ((std::vector<std::string>{"RELOAD " + plant_refapp, "RELOAD " + main_key}), tree_->take_calls());
  // The list by directory has to move with the tags: two keys under /apps/moved and none left
  // under /apps/a1.
  EXPECT_EQ(2, tree_->ReturnQvappIDs(com::Variant("/apps/moved")).array().ubound())
      << "both copies are kept under the new directory";
  EXPECT_EQ(0, tree_->ReturnQvappIDs(com::Variant("/apps/a1")).array().ubound());
}

// A container's key is its path, so the rename changes the key and with it the base of the keys
// below. The children are dropped and the node is marked as not loaded, while its directory is
// kept.
TEST_F(NoticeTest, ARenamedContainerTakesItsNewPathAsKeyAndLoadsAgain) {
  expect_made(host::rename_object(ns_inst, "Line"));
  renamed(ns_inst, "Line", "Qorv", "Inst");
  const std::string line = ns_plant + "/Line";
  ASSERT_NE(nullptr, node(line));
  EXPECT_EQ("Line", node(line)->get_Text());
  EXPECT_EQ(line, item(line, tag_identifier));
  EXPECT_EQ(qorv_dir, item(line, tag_path));
  EXPECT_EQ("False", item(line, tag_loaded));
  EXPECT_EQ(std::vector<std::string>{line + "/PlaceHolder"}, children(line));
  EXPECT_EQ((std::vector<std::string>{ns_plant + "::APP2", plant_refapp}), registered())
      << "the application below went with the old content";
}

TEST_F(NoticeTest, ChangedApplicationAndInstallationPropertiesReachEveryNodeOfThemAndReloadIt) {
  // RefApp carries App1's path as its identifier, so a notice about App1 changes and reloads both
  // nodes.
  changed(ns_app1, "Qvapp", "ServerIP", "10.9.9.9", "10.0.0.5");
  EXPECT_EQ("10.9.9.9", item(plant_app1, tag_server));
  EXPECT_EQ("10.9.9.9", item(plant_refapp, tag_server));
  EXPECT_EQ((std::vector<std::string>{"RELOAD " + plant_refapp, "RELOAD " + plant_app1}), tree_->take_calls());

  changed(ns_inst, "Qorv", "QorvDir", "/qorv/new", qorv_dir);
  EXPECT_EQ("/qorv/new", item(ns_inst, tag_path));
  EXPECT_EQ("10.0.0.5", item(ns_inst, tag_server));
  // Only the installation node reloads, and its server is untouched; the applications below it are
  // not reloaded.
  EXPECT_EQ(std::vector<std::string>{"RELOAD " + ns_inst}, tree_->take_calls());

  // A changed display name causes no reload, for a workspace or for an application.
  changed(ns_plant, "Workspace", "DisplayName", "x", "Plant floor");
  changed(ns_app1, "Qvapp", "DisplayName", "x", "");
  EXPECT_EQ(std::vector<std::string>{}, tree_->take_calls());
}

TEST_F(NoticeTest, WithoutRelayAViewDomainChangeReloadsEachLocalCopyOnceAndStoresTheValue) {
  // App1 is shown twice: itself and through RefApp. The change is asked for RefApp while App2
  // (view 0) is selected: the comparison is with RefApp's own view (1).
  tree_->tree_surface()->Tree.put_SelectedItem(node(ns_plant + "::APP2"));
  // RefApp's view is 1 and 0 is asked for, so there is a change to make. Compared with the
  // selected App2, whose view is already 0, the call would have done nothing.
  tree_->ChangeViewDomain(shown(plant_refapp), 0);
  // The directory is read once, and then each node that shows the application reloads once, RefApp
  // before App1.
  EXPECT_EQ((std::vector<std::string>{"ReturnPropertyValue QVAPPDIR", "RELOAD " + plant_refapp,
                                      "RELOAD " + plant_app1}),
            tree_->take_calls());
  EXPECT_EQ("0", item(plant_app1, tag_view_domain));
  EXPECT_EQ("0", item(plant_refapp, tag_view_domain));
  EXPECT_EQ("0", namespace_property(ns_app1, "TreeDomainView"));
  EXPECT_EQ(0, tree_->get_ViewDomain());

  // App1 already got view 0 through the change asked for RefApp, so this request meets an equal
  // value and stops.
  tree_->ChangeViewDomain(shown(plant_app1), 0);
  EXPECT_EQ(std::vector<std::string>{}, tree_->take_calls()) << "the same value changes nothing";
}

TEST_F(NoticeTest, AViewDomainSetWithNoNodeSelectedChangesNothing) {
  int32_t user_only = qv::QTUserOnly;
  // With nothing selected there is no application to take the value, so the setter makes no calls
  // and the stored view stays 1.
  tree_->put_ViewDomain(user_only);
  EXPECT_EQ(std::vector<std::string>{}, tree_->take_calls());
  EXPECT_EQ(qv::qtSharedOnly, tree_->get_ViewDomain());
  EXPECT_EQ("1", namespace_property(ns_app1, "TreeDomainView"));

  tree_->tree_surface()->Tree.put_SelectedItem(node(plant_app1));
  // The same call with App1 selected writes 2 to both the tag and the namespace.
  tree_->put_ViewDomain(user_only);
  EXPECT_EQ("2", item(plant_app1, tag_view_domain));
  EXPECT_EQ("2", namespace_property(ns_app1, "TreeDomainView"));
}

}  // namespace
