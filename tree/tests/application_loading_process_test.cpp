// An application loaded into the tree by directory, with the configuration database server in a
// process of its own, on copies of the sample installation and application.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "application_copy.h"
#include "com/array.h"
#include "com/basic.h"
#include "com/registration.h"
#include "content/node_classes.h"
#include "settings/settings.h"

namespace {

using namespace qorvtree;

// Loads application directories into a tree control and checks what the tree holds afterwards:
// node keys, captions, tag items, registered application ids and logged messages. Every test works
// on the fixture's copies, so a marker file can be removed or rewritten without touching the
// samples. Loads go through LoadQvappTree, directly or by load(), or, for a namespace node,
// through LoadApplicationNode and then LoadTasks. The log gathers messages over a whole test, so
// an empty log has to be checked before the first step that is expected to report something.
class ApplicationLoading : public treetest::ApplicationCopy {};

TEST_F(ApplicationLoading, TheEnvironmentsApplicationBecomesATopLevelNodeWithItsInstanceFolder) {
  // Application and name are both passed as missing below, so the directory can come only from
  // QVAPP, which has to be set before the load.
  treetest::ScopedVariable qvapp("QVAPP", app_.c_str());
  com::Variant omitted = com::Variant::missing(), no_name = com::Variant::missing();
  std::string top;
  tree_->LoadQvappTree(omitted, top, no_name, "", "");
  EXPECT_EQ("", environment_.log());
  // The key is the directory in upper case, while the caption and the tag items keep the case as
  // given.
  const std::string key = com::UCase(app_);
  ASSERT_NE(nullptr, nodes().find(key));
  EXPECT_EQ(app_, nodes().find(key)->get_Text());
  // The node has children by now and still counts as not loaded.
  EXPECT_EQ("False", item(key, tag_loaded));
  EXPECT_EQ("Qvapp", item(key, tag_ads_class));
  EXPECT_EQ(app_, item(key, tag_identifier)) << "the name, without a namespace path";
  EXPECT_EQ(app_, item(key, tag_path));
  EXPECT_EQ("1", item(key, tag_view_domain));
  EXPECT_EQ((std::vector<std::string>{key + "||AObjectInstancesRoot||1", key + "||TemplateLibRoot"}), children(key))
      << "the instance folder takes the placeholder's place";
  EXPECT_EQ(app_, item(key + "||TemplateLibRoot", tag_identifier));
  EXPECT_EQ("Templates", nodes().find(key + "||TemplateLibRoot")->get_Text());
  EXPECT_TRUE(tree_->state().mAOServer) << "the template server of the control";
  EXPECT_EQ(1, tree_->AllQvappIDs().array().ubound());
  // SetUp gave the directory with a trailing slash. The let drops it, and the server object holds
  // the shortened form too.
  EXPECT_EQ(install_, tree_->get_Qorv());
  EXPECT_EQ(install_, tree_->get_QorvObj()->get_Qorv());
  EXPECT_NE(0, tree_->state().mSessionHandle);

  // The same directory again at the top: told, one node; below another parent it loads.
  load(app_);
  EXPECT_NE(std::string::npos, environment_.log().find("Unknown Error:Qvapp already loaded\\r\\nSource:LoadQvappTree"))
      << environment_.log();
  // The bound is still 1, so the refused second load registered no further id.
  EXPECT_EQ(1, tree_->AllQvappIDs().array().ubound());
  // A plain node made by hand serves as the other parent. Below it the application's key becomes
  // "WS::" plus the upper-case directory, which cannot clash with the top-level node.
  tree_->AddNodeToTree(com::Variant(""), com::Variant(forms::tvw_child), com::Variant("WS"), com::Variant("WS"),
                       tree_->BuildNodeTag(tree_->state().mNodeClasses->Item(NC_ADsNode), false, "", "", "", "", "", ""));
  bool no_instances = false;
  // With instances off no folder replaces the placeholder, so the placeholder stays the first
  // child, before the template root.
  tree_->put_ShowAOInstances(no_instances);
  load(app_, "WS");
  ASSERT_NE(nullptr, nodes().find("WS::" + key));
  // The server address that load() passes as its last argument ends up in the node's tag.
  EXPECT_EQ("10.1.1.1", item("WS::" + key, tag_server));
  EXPECT_EQ((std::vector<std::string>{"WS::" + key + "/PlaceHolder", "WS::" + key + "||TemplateLibRoot"}),
            children("WS::" + key));
}

TEST_F(ApplicationLoading, ADirectoryWithoutItsMarkerIsNoApplicationAndStartsNoServer) {
  std::filesystem::remove(app_ + "/qvapp.id");
  load(app_);
  EXPECT_NE(std::string::npos,
            environment_.log().find("Unknown Error:Invalid Qvapp  " + app_ + " \\r\\nSource:LoadQvappTree"))
      << environment_.log();
  EXPECT_EQ(0, nodes().Count());
  // The application's marker is checked before any server is made, so a wrong directory costs no
  // process start.
  EXPECT_FALSE(tree_->state().mServer);
}

TEST_F(ApplicationLoading, AnInstallationWithoutItsMarkerIsToldAndTheServerStays) {
  std::filesystem::remove(install_ + "/qvbuild.id");
  load(app_);
  EXPECT_NE(std::string::npos, environment_.log().find("Invalid Qorv  " + install_ + " ")) << environment_.log();
  EXPECT_EQ(0, nodes().Count());
  // Here the order is the other way round: the installation is judged with the server already
  // connected, and the failure does not drop it.
  EXPECT_TRUE(tree_->state().mServer);
  // This reference keeps the first server alive, so a newly made object could not get the same
  // address and pass the comparison by chance.
  const com::Ptr<com::IDispatch> server = tree_->state().mServer;
  tree_->ConnectServer();
  EXPECT_EQ(server.get(), tree_->state().mServer.get()) << "a second connection makes nothing new";
}

TEST_F(ApplicationLoading, AnApplicationOfTheNamespaceGetsItsInstanceFolderAndItsTaskGroupsOnFirstExpansion) {
  const std::string group_class = std::string(node_classes_key) + "\\" + NC_TASKGROUP;
  settings::Changes groups;
  groups.set_value(group_class + "\\Properties", "Task Group 1", "ALARM");
  // ALARM stands in groups 1 and 2. The task lists below show it under Alarming alone, so a task
  // appears once, in the first group that names it.
  groups.set_value(group_class + "\\Properties", "Task Group 2", "LOGGING,ALARM");
  // Group 3 gets tasks but no caption. It still yields a node, with an empty text and the bare key
  // "/", while its task SCALING moves to Other Tasks.
  groups.set_value(group_class + "\\Properties", "Task Group 3", "SCALING");
  groups.set_value(group_class + "\\Properties", "Task Group 4", "");
  groups.set_value(group_class, "TG_CAPTION 1", "Alarming");
  groups.set_value(group_class, "TG_CAPTION 2", "Logging");
  groups.set_value(group_class, "TG_CAPTION 4", "alarming");
  ASSERT_EQ(settings::Status::ok, settings::apply(settings::Scope::machine, groups));
  // The tree was set up in SetUp, before these values were written, so the node classes have to be
  // read again to see the groups.
  tree_->state().mNodeClasses->Load(qv::machine_hive, node_classes_key);
  const std::string key = "HALDREXNS://Plant::APP";
  forms::Node *application = tree_->AddNodeToTree(
      com::Variant(""), com::Variant(forms::tvw_child), com::Variant(key), com::Variant("App"),
      tree_->BuildNodeTag(tree_->state().mNodeClasses->Item(NC_APPLICATION), false, "HALDREXNS://Plant/App", "Qvapp",
                          "", app_, "", "App", com::Variant(1)),
      com::Variant::missing(), com::Variant::missing(), true);
  tree_->LoadApplicationNode(application);
  EXPECT_EQ("", environment_.log());
  // The order is fixed: instance folder, template root, the groups by number, the default group
  // last. A group's key is the application's key, "/" and the caption in upper case, so "Alarming"
  // and "alarming" both give "/ALARMING".
  const std::vector<std::string> first_content{key + "||AObjectInstancesRoot||1", key + "||TemplateLibRoot",
                                               key + "/ALARMING", key + "/LOGGING", key + "/", key + "/OTHER TASKS"};
  EXPECT_EQ(first_content, children(key))
      << "group 4's caption differs from group 1's only in case: no node of its own";
  EXPECT_EQ("Alarming", nodes().find(key + "/ALARMING")->get_Text());
  EXPECT_EQ("", nodes().find(key + "/")->get_Text());
  EXPECT_EQ("Other Tasks", nodes().find(key + "/OTHER TASKS")->get_Text());
  for (const char *group : {"/ALARMING", "/LOGGING", "/", "/OTHER TASKS"}) {
    EXPECT_EQ(std::vector<std::string>{key + group + "/PlaceHolder"}, children(key + group)) << group;
    EXPECT_EQ(NC_TASKGROUP, item(key + group, tag_class));
  }
  EXPECT_EQ(1, tree_->AllQvappIDs().array().ubound());
  EXPECT_TRUE(tree_->state().mQorvObj);

  // Again: the branch that is there already is passed over, and one root stays registered.
  tree_->LoadApplicationNode(application);
  // Unlike a repeated LoadQvappTree at the top, a repeated LoadApplicationNode reports nothing.
  EXPECT_EQ("", environment_.log());
  EXPECT_EQ(first_content, children(key));
  EXPECT_EQ(1, tree_->state().mAORoots->get_Count());

  // Each group lists its own tasks; a task of no group, or of a group without caption, goes to
  // the default group. The application's view domain is single: each task waits for its tables.
  struct Group {
    const char *key;
    std::vector<std::string> tasks;
  };
  // MATHLOGIC, RXIV and RXIT are named by no group, so they follow SCALING into the default group.
  for (const Group &group : {Group{"/ALARMING", {"/ALARM"}}, Group{"/LOGGING", {"/LOGGING"}}, Group{"/", {}},
                             Group{"/OTHER TASKS", {"/SCALING", "/MATHLOGIC", "/RXIV", "/RXIT"}}}) {
    forms::Node *node = nodes().find(key + group.key);
    // The placeholder is the group's single child, checked above, so removing it empties the node
    // and the list compared below comes from LoadTasks alone.
    tree_->RemoveNode(node->Child());
    tree_->LoadTasks(node);
    std::vector<std::string> expected;
    for (const std::string &task : group.tasks) expected.push_back(key + group.key + task);
    EXPECT_EQ(expected, children(key + group.key)) << group.key;
    for (const std::string &task : expected) {
      EXPECT_EQ(std::vector<std::string>{task + "/PlaceHolder"}, children(task));
      EXPECT_EQ("False", item(task, tag_loaded)) << "loaded when its tables come";
    }
  }
  EXPECT_EQ("", environment_.log());
}

TEST_F(ApplicationLoading, AnApplicationTheServerCannotOpenIsToldAndOnlyAnUnreadableOneIsRaised) {
  // A release of another installation: told, and the load ends.
  std::string id;
  {
    // The inner block closes the file before it is rewritten. Reading up to a null character takes
    // in the whole text, line breaks included.
    std::ifstream file(app_ + "/qvapp.id", std::ios::binary);
    std::getline(file, id, '\0');
  }
  const std::string other_release = std::regex_replace(id, std::regex("Release: 7"), "Release: 6");
  // If the marker did not contain the pattern, the replacement would change nothing and the load
  // below would meet a valid application.
  ASSERT_NE(id, other_release);
  // The temporary stream closes at the end of the statement, so the new marker is on disk before
  // the load reads it.
  std::ofstream(app_ + "/qvapp.id", std::ios::binary) << other_release;
  load(app_);
  EXPECT_NE(std::string::npos, environment_.log().find("Unknown Error:")) << environment_.log();
  EXPECT_EQ(0, nodes().Count());

  // An unreadable marker: the server's 515, told without its "||" and raised to the caller.
  std::ofstream(app_ + "/qvapp.id", std::ios::binary) << "no release here";
  // Caught by hand because number, source and description are all examined. The source keeps its
  // "||", the description must have lost it.
  try {
    load(app_);
    ADD_FAILURE() << "no error raised";
  } catch (const com::Error &error) {
    EXPECT_EQ(515, error.number());
    EXPECT_TRUE(error.source().starts_with("cQorv6:OpenQvapp||")) << error.source();
    EXPECT_EQ(std::string::npos, error.description().find("||")) << error.description();
  }
  const std::string log = environment_.log();
  // One line for each of the two failed loads: the other release and the unreadable marker.
  EXPECT_EQ(2, std::count(log.begin(), log.end(), '\n')) << log;
  EXPECT_EQ(std::string::npos, log.find("||")) << log;
  EXPECT_EQ(0, nodes().Count());
}

TEST_F(ApplicationLoading, AServerThatCannotBeMadeIsToldAndAMissingParentIsPassedOver) {
  load(app_, "NOSUCH");
  EXPECT_EQ("", environment_.log()) << "the tree view's element error passes without a box";
  EXPECT_EQ(0, nodes().Count());

  // A second tree has no server yet, so it has to make one after the registration is gone.
  com::Ptr<treetest::TestTree> other = com::make<treetest::TestTree>();
  treetest::TreeSite site;
  site.attach(*other);
  settings::Changes unregistered;
  unregistered.remove_key(com::classes_key("QorvCDBServer.cQorv6"));
  ASSERT_EQ(settings::Status::ok, settings::apply(settings::Scope::machine, unregistered));
  com::Variant application(app_), name = com::Variant::missing();
  std::string top;
  other->LoadQvappTree(application, top, name, "", "");
  EXPECT_NE(std::string::npos, environment_.log().find("msgbox \"Unknown Error:")) << environment_.log();
  EXPECT_EQ(0, other->tree_surface()->Tree.get_Nodes().Count());
  // Release needs a bag to write the properties to; nothing reads it afterwards.
  host::PropertyBag dropped;
  site.release(*other, dropped);
}

}  // namespace
