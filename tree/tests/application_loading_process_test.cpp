// An application loaded into the tree by directory, with the configuration database server in a
// process of its own, on copies of the sample installation and application.
#include <filesystem>
#include <string>

#include "com/array.h"
#include "com/basic.h"
#include "content/node_classes.h"
#include "settings/settings.h"
#include "temp_dir.h"
#include "tree_fixture.h"

namespace {

using namespace qorvtree;
using treetest::TreeTest;

class ApplicationLoading : public TreeTest {
 protected:
  void SetUp() override {
    std::filesystem::copy(QV_SAMPLES_DIR "/app", copy_.path() + "/app", std::filesystem::copy_options::recursive);
    std::filesystem::copy(QV_SAMPLES_DIR "/install", copy_.path() + "/install",
                          std::filesystem::copy_options::recursive);
    site_.attach(*tree_);
    std::string installation = install_ + "/";
    tree_->put_Qorv(installation);
  }
  void load(const std::string &directory, std::string parent = "") {
    com::Variant application(directory), name = com::Variant::missing();
    tree_->LoadQvappTree(application, parent, name, "", "10.1.1.1");
  }
  forms::Nodes &nodes() { return tree_->tree_surface()->Tree.get_Nodes(); }
  std::string item(const std::string &key, int32_t index) { return tree_->TagItem(*nodes().find(key), index); }
  std::vector<std::string> children(const std::string &key) {
    std::vector<std::string> keys;
    for (forms::Node *child = nodes().find(key)->Child(); child != nullptr; child = child->Next()) {
      keys.push_back(child->get_Key());
    }
    return keys;
  }

  TempDir copy_;
  const std::string app_ = copy_.path() + "/app", install_ = copy_.path() + "/install";
  // The server process takes its installation from the environment it is started with.
  treetest::ScopedVariable server_qorv_{"QORV", install_.c_str()};
};

TEST_F(ApplicationLoading, TheEnvironmentsApplicationBecomesATopLevelNodeWithItsInstanceFolder) {
  treetest::ScopedVariable qvapp("QVAPP", app_.c_str());
  com::Variant omitted = com::Variant::missing(), no_name = com::Variant::missing();
  std::string top;
  tree_->LoadQvappTree(omitted, top, no_name, "", "");
  EXPECT_EQ("", environment_.log());
  const std::string key = com::UCase(app_);
  ASSERT_NE(nullptr, nodes().find(key));
  EXPECT_EQ(app_, nodes().find(key)->get_Text());
  EXPECT_EQ("False", item(key, tag_loaded));
  EXPECT_EQ("Qvapp", item(key, tag_ads_class));
  EXPECT_EQ(app_, item(key, tag_identifier)) << "the name, without a namespace path";
  EXPECT_EQ(app_, item(key, tag_path));
  EXPECT_EQ("1", item(key, tag_view_domain));
  EXPECT_EQ(std::vector<std::string>{key + "||AObjectInstancesRoot||1"}, children(key))
      << "the instance folder takes the placeholder's place";
  EXPECT_EQ(1, tree_->AllQvappIDs().array().ubound());
  EXPECT_EQ(install_, tree_->get_Qorv());
  EXPECT_EQ(install_, tree_->get_QorvObj()->get_Qorv());
  EXPECT_NE(0, tree_->state().mSessionHandle);

  // The same directory again at the top: told, one node; below another parent it loads.
  load(app_);
  EXPECT_NE(std::string::npos, environment_.log().find("Unknown Error:Qvapp already loaded\\r\\nSource:LoadQvappTree"))
      << environment_.log();
  EXPECT_EQ(1, tree_->AllQvappIDs().array().ubound());
  tree_->AddNodeToTree(com::Variant(""), com::Variant(forms::tvw_child), com::Variant("WS"), com::Variant("WS"),
                       tree_->BuildNodeTag(tree_->state().mNodeClasses->Item(NC_ADsNode), false, "", "", "", "", "", ""));
  bool no_instances = false;
  tree_->put_ShowAOInstances(no_instances);
  load(app_, "WS");
  ASSERT_NE(nullptr, nodes().find("WS::" + key));
  EXPECT_EQ("10.1.1.1", item("WS::" + key, tag_server));
  EXPECT_EQ(std::vector<std::string>{"WS::" + key + "/PlaceHolder"}, children("WS::" + key));
}

TEST_F(ApplicationLoading, ADirectoryWithoutItsMarkerIsNoApplicationAndStartsNoServer) {
  std::filesystem::remove(app_ + "/qvapp.id");
  load(app_);
  EXPECT_NE(std::string::npos,
            environment_.log().find("Unknown Error:Invalid Qvapp  " + app_ + " \\r\\nSource:LoadQvappTree"))
      << environment_.log();
  EXPECT_EQ(0, nodes().Count());
  EXPECT_FALSE(tree_->state().mServer);
}

TEST_F(ApplicationLoading, AnInstallationWithoutItsMarkerIsToldAndTheServerStays) {
  std::filesystem::remove(install_ + "/qvbuild.id");
  load(app_);
  EXPECT_NE(std::string::npos, environment_.log().find("Invalid Qorv  " + install_ + " ")) << environment_.log();
  EXPECT_EQ(0, nodes().Count());
  EXPECT_TRUE(tree_->state().mServer);
  const com::Ptr<com::IDispatch> server = tree_->state().mServer;
  tree_->ConnectServer();
  EXPECT_EQ(server.get(), tree_->state().mServer.get()) << "a second connection makes nothing new";
}

TEST_F(ApplicationLoading, AnApplicationOfTheNamespaceGetsItsInstanceFolderAndItsTaskGroupsOnFirstExpansion) {
  const std::string group_class = std::string(node_classes_key) + "\\" + NC_TASKGROUP;
  settings::Changes groups;
  groups.set_value(group_class + "\\Properties", "Task Group 1", "ALARM");
  groups.set_value(group_class + "\\Properties", "Task Group 2", "LOGGING");
  groups.set_value(group_class, "TG_CAPTION 1", "Alarming");
  groups.set_value(group_class, "TG_CAPTION 2", "Logging");
  ASSERT_EQ(settings::Status::ok, settings::apply(settings::Scope::machine, groups));
  tree_->state().mNodeClasses->Load(qv::machine_hive, node_classes_key);
  const std::string key = "HALDREXNS://Plant::APP";
  forms::Node *application = tree_->AddNodeToTree(
      com::Variant(""), com::Variant(forms::tvw_child), com::Variant(key), com::Variant("App"),
      tree_->BuildNodeTag(tree_->state().mNodeClasses->Item(NC_APPLICATION), false, "HALDREXNS://Plant/App", "Qvapp",
                          "", app_, "", "App", com::Variant(1)),
      com::Variant::missing(), com::Variant::missing(), true);
  tree_->LoadApplicationNode(application);
  EXPECT_EQ("", environment_.log());
  EXPECT_EQ((std::vector<std::string>{key + "||AObjectInstancesRoot||1", key + "/ALARMING", key + "/LOGGING",
                                      key + "/OTHER TASKS"}),
            children(key));
  EXPECT_EQ("Other Tasks", nodes().find(key + "/OTHER TASKS")->get_Text());
  for (const char *group : {"/ALARMING", "/LOGGING", "/OTHER TASKS"}) {
    EXPECT_EQ(std::vector<std::string>{key + group + "/PlaceHolder"}, children(key + group)) << group;
    EXPECT_EQ(NC_TASKGROUP, item(key + group, tag_class));
  }
  EXPECT_EQ(1, tree_->AllQvappIDs().array().ubound());
  EXPECT_TRUE(tree_->state().mQorvObj);
}

}  // namespace
