// The namespace branch: which objects become nodes, with which keys, tags, texts and icons, and
// the lookups of paths, keys, installation directories and display names.
#include <gtest/gtest.h>

#include "branch_test.h"
#include "com/array.h"
#include "error_expect.h"

namespace {

using namespace treetest;
using namespace qorvtree;

// Loads paths of a test namespace into a hosted tree and checks the nodes that result: their keys,
// texts, tags, icons and order. Tests on this fixture start with the root, the workspaces
// container, Plant and its installation already loaded and expanded, in that order, since a child
// node exists only once its parent has been expanded. Tests on the plain BranchTest load just the
// paths they name. Everything is read back from the one tree_, so a test that unloads, renames or
// removes something changes what its later lines see.
class BranchTable : public BranchTest {
 protected:
  void SetUp() override {
    BranchTest::SetUp();
    load_expanded({ns_root, ns_workspaces, ns_plant, ns_inst});
  }
  com::Ptr<qv::INodeClass> node_class(const char *keyword) { return tree_->state().mNodeClasses->Item(keyword); }
  // The expected images are asked of the node class itself, so the check follows the loaded
  // settings and not fixed names. sub_key goes to both icon lookups; applications pass their
  // directory there, containers leave it empty.
  void expect_icons(const std::string &key, const char *keyword, const std::string &sub_key = "") {
    EXPECT_EQ(node_class(keyword)->ClosedIcon(sub_key), com::CStr(node(key)->get_Image())) << key;
    EXPECT_EQ(node_class(keyword)->OpenedIcon(sub_key), com::CStr(node(key)->get_ExpandedImage())) << key;
  }
  bool has_placeholder(const std::string &key) { return node(key + "/PlaceHolder") != nullptr; }
};

// A container's key is its namespace path, while an application's key is its container's key, "::"
// and its name in capitals: App2 below Plant becomes ns_plant + "::APP2".
TEST_F(BranchTable, TheShownObjectsBecomeContainerAndApplicationNodesWithTheirTags) {
  EXPECT_EQ("HALDREXNS:", node(ns_root)->get_Text());
  EXPECT_EQ(std::vector<std::string>{ns_workspaces}, children(ns_root)) << "no Tag_Explorers, no empty Spare";
  EXPECT_EQ((std::vector<std::string>{ns_workspaces + "/Plant", ns_plant2}), children(ns_workspaces));
  EXPECT_EQ((std::vector<std::string>{ns_inst, ns_plant + "::APP2", ns_plant + "::REFAPP", ns_plant + "/Folder"}),
            children(ns_plant))
      << "NoDir and BadRef are passed over, the later siblings still come";
  EXPECT_EQ(std::vector<std::string>{plant_app1}, children(ns_inst));

  EXPECT_EQ("Plant floor", node(ns_plant)->get_Text());
  expect_icons(ns_plant, "NC_WORKSPACE");
  EXPECT_EQ("Folder", node(ns_plant + "/Folder")->get_Text()) << "an empty display name shows the name";
  expect_icons(ns_plant + "/Folder", NC_ADsNode);
  // The tag class is NC_ADsNode for both containers, although Plant takes its icons from
  // NC_WORKSPACE. Code that tells nodes apart by tag_class can't see the kind of container there;
  // tag_ads_class holds that.
  for (const std::string &key : {ns_plant, ns_plant + "/Folder"}) EXPECT_EQ(NC_ADsNode, item(key, tag_class));
  EXPECT_EQ("10.0.0.5", item(ns_inst, tag_server));
  EXPECT_EQ(qorv_dir, item(ns_inst, tag_path));
  EXPECT_EQ("Workspace", item(ns_plant, tag_ads_class));
  EXPECT_EQ("Plant", item(ns_plant, tag_display_name));

  struct Application {
    std::string key, server, path, directory, name, view;
  };
  // RefApp keeps its own key and name, but its server, identifier, directory and view are those of
  // App1, the application it refers to. App2 lies directly below the workspace and has an empty
  // server.
  for (const Application &a : {Application{plant_app1, "10.0.0.5", ns_app1, "/apps/a1", "App1", "1"},
                               Application{ns_plant + "::APP2", "", ns_plant + "/App2", "/apps/a2", "App2", "0"},
                               Application{ns_plant + "::REFAPP", "10.0.0.5", ns_app1, "/apps/a1", "RefApp", "1"}}) {
    SCOPED_TRACE(a.key);
    EXPECT_EQ(NC_APPLICATION, item(a.key, tag_class));
    EXPECT_EQ("False", item(a.key, tag_loaded));
    EXPECT_EQ("Qvapp", item(a.key, tag_ads_class));
    EXPECT_EQ(a.server, item(a.key, tag_server));
    EXPECT_EQ(a.path, item(a.key, tag_identifier));
    EXPECT_EQ(a.directory, item(a.key, tag_path));
    EXPECT_EQ(a.name, item(a.key, tag_display_name));
    EXPECT_EQ(a.view, item(a.key, tag_view_domain));
    EXPECT_EQ(a.name, node(a.key)->get_Text());
    expect_icons(a.key, NC_APPLICATION, a.directory);
    EXPECT_TRUE(has_placeholder(a.key));
  }
  EXPECT_EQ("1", namespace_property(ns_app1, "TreeDomainView")) << "stored for the next bind";
  EXPECT_EQ("0", namespace_property(ns_plant + "/App2", "TreeDomainView"));

  // Plant2 is shown but was not expanded, so it still has its placeholder. Folder has none, and
  // the four expanded containers have lost theirs.
  EXPECT_TRUE(has_placeholder(ns_plant2));
  EXPECT_FALSE(has_placeholder(ns_plant + "/Folder"));
  for (const std::string &key : {ns_root, ns_workspaces, ns_plant, ns_inst}) {
    EXPECT_TRUE(tree_->IsNodeLoaded(*node(key))) << key;
    EXPECT_FALSE(has_placeholder(key)) << key;
  }
  const com::Variant all = tree_->AllQvappIDs();
  std::vector<std::string> registered;
  // Entries start at index 1, so ubound is also the number of applications. Expanding Plant
  // registered App2 and RefApp; App1 came last, when the installation was expanded.
  for (int32_t i = 1; i <= all.array().ubound(); ++i) registered.push_back(com::CStr(all.array().get({i})));
  EXPECT_EQ((std::vector<std::string>{ns_plant + "::APP2", ns_plant + "::REFAPP", plant_app1}), registered)
      << "in the order they were added";
  EXPECT_EQ("", environment_.log());
}

// "X" is given as the parent, yet the application has no parent node. The second load, with a
// slash at the end of the path, must lead to the same key and add nothing.
TEST_F(BranchTest, AnApplicationPathShowsItsApplicationAtTheTopWhateverParentIsGivenAndOnce) {
  load(ns_app1, "X");
  // The count is 2 at this point, so 2 - 1 = 1.
  EXPECT_EQ(1, nodes().Count() - 1) << "the application and its placeholder";
  ASSERT_NE(nullptr, node(plant_app1));
  EXPECT_EQ(nullptr, node(plant_app1)->Parent());
  load(ns_app1 + "/");
  EXPECT_EQ(2, nodes().Count());
}

TEST_F(BranchTest, AContainerPathComesBelowTheGivenParentAndAnExpansionThatBindsNothingStillLoads) {
  load(ns_root);
  load(ns_spare, ns_root);
  EXPECT_EQ(nullptr, node(ns_spare)) << "an empty workspaces container is not shown";
  load(ns_plant2, ns_root);
  ASSERT_NE(nullptr, node(ns_plant2));
  EXPECT_EQ(ns_root, node(ns_plant2)->Parent()->get_Key());

  // The node is added by hand with a path for which the namespace has no object and with its
  // loaded flag false. Expanding it must therefore cope with a failed bind, give no children and
  // still set the flag.
  forms::Node *stale = tree_->AddNodeToTree(com::Variant(ns_root), com::Variant(forms::tvw_child),
                                            com::Variant(ns_root + "Gone"), com::Variant("Gone"),
                                            tree_->BuildNodeTag(tree_->state().mNodeClasses->Item(NC_ADsNode), false,
                                                                ns_root + "Gone", "Workspace", "", "", "", "Gone"),
                                            com::Variant::missing(), com::Variant::missing(), true);
  tree_->ExpandADsNode(*stale);
  EXPECT_EQ(0, stale->Children());
  EXPECT_TRUE(tree_->IsNodeLoaded(*stale));
}

TEST_F(BranchTest, AnApplicationAnnouncedAsLoadingShowsTheLoadingIconsWithoutPlaceholder) {
  load_expanded({ns_root, ns_workspaces, ns_plant});
  expect_made(host::add_object(ns_plant, "New", "Qvapp", {{"QvappDir", "/apps/new"}}));
  // The notice carries NC_LOADING in place of the object's class Qvapp. The key is still formed as
  // for an application, ending in "::NEW".
  std::string path = ns_plant + "/New", loading = NC_LOADING, name = "New";
  tree_->AddedADsNode(path, loading, name);
  forms::Node *added = node(ns_plant + "::NEW");
  ASSERT_NE(nullptr, added);
  com::Ptr<qv::INodeClass> icons = tree_->state().mNodeClasses->Item(NC_LOADING);
  EXPECT_EQ(icons->ClosedIcon(""), com::CStr(added->get_Image()));
  EXPECT_EQ(icons->OpenedIcon(""), com::CStr(added->get_ExpandedImage()));
  EXPECT_EQ(0, added->Children());
}

TEST_F(BranchTest, AParentPathDropsTheLastComponentWhateverTheSeparatorsInside) {
  // The pairs cover a parent that is the root, which keeps its closing separators, and a doubled
  // separator, which goes whole: ns_plant + "//Inst" gives ns_plant without a slash at its end.
  for (auto [path, parent] : {std::pair{ns_workspaces, ns_root}, std::pair{ns_app1, ns_inst},
                              std::pair{ns_plant + "//Inst", ns_plant}, std::pair{ns_plant + "/App2", ns_plant}}) {
    EXPECT_EQ(parent, HostedTree::ParentADsPath(path)) << path;
  }
}

TEST_F(BranchTable, TheLookupsReadTheNodesAndTheNamespace) {
  const com::Variant installations = tree_->ReturnADsClassNodeKeys("Qorv");
  ASSERT_EQ(1, installations.array().ubound());
  // Element 0 stays empty, so one key found means ubound 1 and none found means ubound 0.
  EXPECT_TRUE(installations.array().get({0}).is_empty());
  EXPECT_EQ(ns_inst, com::CStr(installations.array().get({1})));
  EXPECT_EQ(0, tree_->ReturnADsClassNodeKeys("qorv").array().ubound()) << "the class compares exactly";

  // Below an installation node the node gives the directory, without the namespace.
  forms::Node *table = tree_->AddNodeToTree(com::Variant(plant_app1), com::Variant(forms::tvw_child),
                                            com::Variant(plant_app1 + "/ALARM"), com::Variant("Alarm"),
                                            tree_->BuildNodeTag(tree_->state().mNodeClasses->Item(NC_TABLE), false, "",
                                                                "", "", "", "", ""));
  ASSERT_NE(nullptr, table);
  com::Ptr<forms::INode> table_node = forms::node_object(table);
  settings::Changes no_namespace;
  // With the namespace key gone, the directory can only come from the tags of the nodes above:
  // from the table to App1 and on to the installation node.
  no_namespace.remove_key(host::namespace_key);
  ASSERT_EQ(settings::Status::ok, settings::apply(settings::Scope::machine, no_namespace));
  EXPECT_EQ(qorv_dir, tree_->ReturnQorvPath(table_node, ""));
  EXPECT_EQ("", tree_->ReturnADSPath(table_node));
  // The namespace has to be back before the lines below, which bind Folder and RefApp in it.
  write_branch_namespace();
  // App2 has no installation above it, so there is no directory to return.
  EXPECT_EQ("", tree_->ReturnQorvPath(nullptr, ns_plant + "::APP2"));

  // The directory is compared without regard to case. App1 and RefApp both have it, and RefApp
  // wins because it was registered when Plant was expanded, before the installation was.
  EXPECT_EQ(ns_plant + "::REFAPP", tree_->FindQvappKey("/APPS/A1")) << "the first copy of the directory";
  EXPECT_EQ("", tree_->FindQvappKey("/apps/none"));
  com::Ptr<qv::IADs> folder = host::bind_object(ns_plant + "/Folder");
  EXPECT_EQ("Folder", tree_->GetADsDisplayName(folder));
  com::Ptr<qv::IADs> reference = host::bind_object(ns_plant + "/RefApp");
  // A reference answers with its own name, not with that of App1.
  EXPECT_EQ("RefApp", tree_->GetADsDisplayName(reference));
}

TEST_F(BranchTest, AnApplicationShownAloneTakesItsInstallationDirectoryFromTheNamespace) {
  load(ns_app1);
  // No installation node is shown above the application here, so the tree has to find the
  // directory through the namespace.
  EXPECT_EQ(qorv_dir, tree_->ReturnQorvPath(nullptr, plant_app1));
}

TEST_F(BranchTest, UnloadingABranchForgetsItsApplicationsButNotThoseOfASiblingWhoseNameBeginsTheSame) {
  load(ns_plant);
  load(ns_plant2);
  tree_->ExpandADsNode(*node(ns_plant));
  tree_->ExpandADsNode(*node(ns_plant2));
  tree_->ExpandADsNode(*node(ns_inst));
  // Unloading a key that no node has must leave all four applications registered: App2, RefApp,
  // App1 and App3.
  tree_->UnloadADsRoot(ns_root + "Unknown");
  EXPECT_EQ(4, tree_->AllQvappIDs().array().ubound());
  // Plant2's key begins with Plant's key. Dropping registered applications by a bare prefix would
  // also drop App3, so the match has to end at a separator.
  tree_->UnloadADsRoot(ns_plant);
  EXPECT_EQ(nullptr, node(ns_plant));
  EXPECT_NE(nullptr, node(ns_plant2 + "::APP3"));
  const com::Variant left = tree_->AllQvappIDs();
  ASSERT_EQ(1, left.array().ubound());
  EXPECT_EQ(ns_plant2 + "::APP3", com::CStr(left.array().get({1})));
}

TEST_F(BranchTable, ARenameWithNoAcceptableNameChangesNothingAndAMissingCommandClassReachesTheCaller) {
  tree_->state().mCurrentNode = forms::node_object(node(plant_app1));
  // A name with a separator inside is refused. Reading the node's ADSPATH is the one call
  // recorded, and both the node and the namespace object keep the old name.
  tree_->RenameADsNode("a/b");
  EXPECT_NE(nullptr, node(plant_app1));
  EXPECT_EQ("App1", host::bind_object(ns_app1)->get_Name());
  EXPECT_EQ(std::vector<std::string>{"ReturnPropertyValue ADSPATH"}, tree_->take_calls());

  // The command object held in the state is released first. Otherwise the rename could go on using
  // it and would not notice that its class is no longer registered; creating it anew fails with
  // 429.
  tree_->state().mNSCommands = nullptr;
  settings::Changes unregistered;
  unregistered.remove_key(com::classes_key("PLNameSpaceCommands.MenuCommands"));
  ASSERT_EQ(settings::Status::ok, settings::apply(settings::Scope::machine, unregistered));
  EXPECT_COM_ERROR(429, tree_->RenameADsNode("Main"));
}

}  // namespace
