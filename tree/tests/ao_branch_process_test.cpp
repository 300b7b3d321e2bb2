// The application-object branch of an application loaded by directory, with the tree's template
// server in its process, the database server and the application-object hub in processes of
// their own, and another client (TreeTestPeer.Peer) making templates and instances from its own
// process, on copies of the sample installation and application.
#include <filesystem>
#include <string>
#include <vector>

#include "com/basic.h"
#include "com/create.h"
#include "com/late_binding.h"
#include "content/node_classes.h"
#include "forms/application.h"
#include "temp_dir.h"
#include "tree_fixture.h"

namespace {

using namespace qorvtree;
using treetest::TreeTest;

class AOBranchAcrossProcesses : public TreeTest {
 protected:
  static void SetUpTestSuite() { setenv("QT_QPA_PLATFORM", "offscreen", 0); }  // xcb under Xvfb is kept

  void SetUp() override {
    std::filesystem::copy(QV_SAMPLES_DIR "/app", app_, std::filesystem::copy_options::recursive);
    std::filesystem::copy(QV_SAMPLES_DIR "/install", install_, std::filesystem::copy_options::recursive);
    site_.attach(*tree_);
    std::string installation = install_;
    tree_->put_Qorv(installation);
    com::Variant application(app_), name = com::Variant::missing();
    std::string top;
    tree_->LoadQvappTree(application, top, name, "", "");
    ASSERT_NE(nullptr, node(key_)) << environment_.log();
  }
  forms::Nodes &nodes() { return tree_->tree_surface()->Tree.get_Nodes(); }
  forms::Node *node(const std::string &key) { return nodes().find(key); }
  // The texts of the children of key, each with its children's texts indented below it.
  std::vector<std::string> texts(const std::string &key, const std::string &indent = "") {
    std::vector<std::string> lines;
    for (forms::Node *child = node(key)->Child(); child != nullptr; child = child->Next()) {
      lines.push_back(indent + (child->get_Key().ends_with("/PlaceHolder") ? "(placeholder)" : child->get_Text()));
      for (const std::string &line : texts(child->get_Key(), indent + "  ")) lines.push_back(line);
    }
    return lines;
  }
  // What opening an instantiated object does: its instances, asked with their data, in order.
  void list_instances(forms::Node *object) {
    tree_->ClearChildNodes(object, false);
    com::Ptr<forms::INode> shown = forms::node_object(object);
    std::string member;
    const std::string id = tree_->ReturnAOKey(shown, "", member);
    bool instance_data = true, variable_data = false, item_data = false;
    com::Ptr<qv::IAOIObject> found = tree_->state().mAOServer->GetIObject(tree_->ReturnQvappPath(shown, ""), id, "", "",
                                                                          0, instance_data, variable_data, item_data);
    com::Ptr<qv::IAOInstances> instances = found->get_Instances();
    for (int32_t i = 1; i <= instances->get_Count(); ++i) {
      tree_->AddAOInstanceNodes(object->get_Key(), instances->get_Item(com::Variant(i)), found);
    }
  }
  // The object folder emptied and filled again, as the user sees it after reloading it.
  void fill_instance_folder() {
    tree_->ClearChildNodes(node(instances_), true);
    tree_->ExpandAOInstanceFolder(instances_);
  }

  // The branch opened as a user who opened every node sees it, in the test site's window, pictured
  // into the build tree for a look.
  void picture(const std::string &file) {
    std::vector<forms::Node *> open{node(key_)};
    for (size_t i = 0; i < open.size(); ++i) {
      open[i]->put_Expanded(true);
      for (forms::Node *child = open[i]->Child(); child != nullptr; child = child->Next()) open.push_back(child);
    }
    forms::Form &window = site_.form();
    window.Move(0, 0, 5400, 6600);
    window.Show();
    tree_->surface()->user_resize(window.get_ScaleWidth(), window.get_ScaleHeight());
    forms::DoEvents();
    EXPECT_TRUE(forms::save_picture(window, std::string(QV_TREE_AO_PICTURES) + "/" + file));
  }

  TempDir copy_;
  const std::string app_ = copy_.path() + "/app", install_ = copy_.path() + "/install";
  const std::string key_ = com::UCase(app_), folders_ = key_ + ao_separator,
                    instances_ = key_ + "||AObjectInstancesRoot||1";
  // The server processes take their installation from the environment they are started with.
  treetest::ScopedVariable server_qorv_{"QORV", install_.c_str()};
  com::Variant peer_ = com::CreateObject("TreeTestPeer.Peer");
};

TEST_F(AOBranchAcrossProcesses, ThePeersTemplatesAndInstancesShowInTheApplicationsBranchAndInstanceFolder) {
  for (const char *folder : {ao_config_root, ao_file_root, ao_appobj_root}) tree_->ExpandAOFolder(folders_ + folder);
  tree_->AddAOTVars(folders_ + ao_tvars_root);
  tree_->ExpandAOInstanceFolder(instances_);
  EXPECT_EQ(
      (std::vector<std::string>{"Instances", "  (placeholder)", "Templates", "  Template Variables",
                                "    (placeholder)", "  Record Templates", "    (placeholder)", "  File Templates",
                                "    (placeholder)", "  Application Objects", "    (placeholder)"}),
      texts(key_))
      << "the copy has no templates";
  EXPECT_EQ("", environment_.log());
  picture("tree_ao_branch_empty.png");

  com::call(peer_, "MakeConstant", com::Variant(app_), com::Variant("Area"), com::Variant("North"), com::Variant(1));
  com::call(peer_, "MakeTemplate", com::Variant(app_), com::Variant(0), com::Variant("Group"), com::Variant("Area"));
  com::call(peer_, "MakeTemplate", com::Variant(app_), com::Variant(2), com::Variant("Pump"), com::Variant(""));
  com::call(peer_, "Instantiate", com::Variant(app_), com::Variant("Pump"), com::Variant(3));

  tree_->ExpandAOFolder(folders_ + ao_config_root);
  tree_->ExpandAOFolder(folders_ + ao_appobj_root);
  EXPECT_EQ((std::vector<std::string>{"Group", "  Area"}), texts(folders_ + ao_config_root));
  EXPECT_EQ((std::vector<std::string>{"Pump", "  (placeholder)"}), texts(folders_ + ao_appobj_root));
  forms::Node *area = node(folders_ + ao_config_root)->Child()->Child();
  EXPECT_EQ("System Constant =' North '", tree_->TagItem(*area, tag_tooltip));

  fill_instance_folder();
  forms::Node *pump = node(instances_)->Child();
  ASSERT_NE(nullptr, pump);
  EXPECT_EQ("Pump - P101", pump->get_Text());
  EXPECT_EQ(nullptr, pump->Next());
  list_instances(pump);
  std::vector<std::string> instances = texts(pump->get_Key());
  ASSERT_EQ(6u, instances.size()) << ::testing::PrintToString(instances);
  for (int32_t i = 0; i < 3; ++i) {
    EXPECT_TRUE(instances[2 * i].starts_with("Instance " + std::to_string(i + 1))) << instances[2 * i];
    EXPECT_EQ("  (placeholder)", instances[2 * i + 1]);
  }

  com::call(peer_, "Instantiate", com::Variant(app_), com::Variant("Pump"), com::Variant(1));
  fill_instance_folder();
  pump = node(instances_)->Child();
  ASSERT_NE(nullptr, pump);
  list_instances(pump);
  instances = texts(pump->get_Key());
  ASSERT_EQ(8u, instances.size()) << ::testing::PrintToString(instances);
  EXPECT_TRUE(instances[6].starts_with("Instance 4")) << instances[6];
  EXPECT_EQ("", environment_.log());
  picture("tree_ao_branch_templates.png");
}

}  // namespace
