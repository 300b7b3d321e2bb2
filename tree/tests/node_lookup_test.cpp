// Reading nodes back from their keys and tags: record paths and their inverse in every view, the
// copies of an application, application-object keys, the nearest ancestors, and the error
// evaluation of the loaders.
#include <vector>

#include "com/array.h"
#include "com/basic.h"
#include "com/late_binding.h"
#include "error_expect.h"
#include "tree_nodes.h"

namespace {

using namespace qorvtree;
using treetest::NodeTreeTest;

std::vector<std::string> entries(const com::Variant &list) {
  EXPECT_TRUE(list.array().get({0}).is_empty());
  std::vector<std::string> texts;
  for (int32_t i = 1; i <= list.array().ubound(); ++i) texts.push_back(com::CStr(list.array().get({i})));
  return texts;
}

class NodeLookup : public NodeTreeTest {
 protected:
  // The nodes of levels ("/"-separated) below parent, each a child of the one before.
  std::string chain(std::string parent, const std::string &levels) {
    for (const std::string &level : com::Split(levels, "/")) {
      add(parent, parent + "/" + level, level, tag(NC_TABLE));
      parent += "/" + level;
    }
    return parent;
  }
  void groups(bool on) { tree_->put_UseTaskGroups(on); }
};

TEST_F(NodeLookup, ThePathOfANodeInAnApplicationLoadedByDirectoryInEachView) {
  application("", "/APPS/PLANT", "/apps/Plant", qv::QTSharedAndUser);
  struct Case {
    bool groups;
    int32_t view;
    std::string levels, path;
  };
  const std::vector<Case> cases = {
      {false, 0, "", "/apps/Plant"},
      {false, 0, "ALARM", "/apps/Plant/ALARM"},
      {false, 0, "ALARM/SHARED", "/apps/Plant/ALARM/SHARED"},
      {false, 0, "ALARM/USER/ALMGRP", "/apps/Plant/ALARM/USER/ALMGRP"},
      {false, 0, "ALARM/SHARED/ALMGRP!$ROW=7", "/apps/Plant/ALARM/SHARED/ALMGRP!$ROW=7"},
      {false, 0, "ALARM/SHARED/ALMGRP!$ROW=7/ALMDEF", "/apps/Plant/ALARM/SHARED/ALMGRP!$ROW=7/ALMDEF"},
      {false, 0, "RXL/SHARED/PRG!$FILENAME=a.prg", "/apps/Plant/RXL/SHARED/PRG!$FILENAME=a.prg"},
      {true, 0, "OTHER TASKS/ALARM/SHARED/ALMGRP", "/apps/Plant/ALARM/SHARED/ALMGRP"},
      {false, 1, "ALARM", "/apps/Plant/ALARM/SHARED"},
      {false, 1, "ALARM/ALMGRP", "/apps/Plant/ALARM/SHARED/ALMGRP"},
      {false, 1, "ALARM/ALMGRP!$ROW=7/ALMDEF", "/apps/Plant/ALARM/SHARED/ALMGRP!$ROW=7/ALMDEF"},
      {false, 1, "RXL/PRG!$FILENAME=a.prg", "/apps/Plant/RXL/SHARED/PRG!$FILENAME=a.prg"},
      {true, 1, "OTHER TASKS", "/apps/Plant"},
      {true, 1, "OTHER TASKS/ALARM/ALMGRP!$ROW=7", "/apps/Plant/ALARM/SHARED/ALMGRP!$ROW=7"},
      {false, 2, "ALARM/ALMGRP", "/apps/Plant/ALARM/USER/ALMGRP"},
  };
  for (const Case &c : cases) {
    groups(c.groups);
    // The control's view domain counts for a root application, whatever its tag holds.
    tree_->state().mViewDomain = c.view;
    const std::string key = c.levels.empty() ? "/APPS/PLANT" : chain("/APPS/PLANT", c.levels);
    EXPECT_EQ(c.path, tree_->ReturnPath(key)) << c.levels << " in view " << c.view;
    tree_->ClearChildNodes(node("/APPS/PLANT"), false);
  }
}

TEST_F(NodeLookup, ThePathOfANodeBelowANamespaceApplicationFollowsItsOwnView) {
  add("", "HALDREXNS://Plant", "Plant", tag(NC_ADsNode, false, "HALDREXNS://Plant", "", com::Variant(), "Workspace"));
  application("HALDREXNS://Plant", "HALDREXNS://Plant::APP1", "/apps/one", qv::qtSharedOnly);
  groups(false);
  tree_->state().mViewDomain = qv::QTSharedAndUser;
  EXPECT_EQ("/apps/one/ALARM/SHARED/ALMGRP", tree_->ReturnPath(chain("HALDREXNS://Plant::APP1", "ALARM/ALMGRP")));
  EXPECT_EQ("/apps/one", tree_->ReturnPath("HALDREXNS://Plant::APP1"));
  EXPECT_EQ("", tree_->ReturnPath("HALDREXNS://Plant"));
  EXPECT_EQ("", tree_->ReturnPath("HALDREXNS://Missing::APP/ALARM"));
}

TEST_F(NodeLookup, ARecordPathGivesTheKeyOfItsNodeInTheApplicationsView) {
  struct Case {
    bool groups;
    int32_t view;
    std::string path, levels;
  };
  const std::vector<Case> cases = {
      {false, 0, "/apps/plant/ALARM/SHARED/ALMGRP", "/ALARM/SHARED/ALMGRP"},
      {false, 0, "/apps/plant/ALARM/SHARED/ALMGRP!$ROW=7", "/ALARM/SHARED/ALMGRP!$ROW=7"},
      {false, 0, "/apps/plant/ALARM/SHARED/ALMGRP!$ROW=7/ALMDEF", "/ALARM/SHARED/ALMGRP!$ROW=7/ALMDEF"},
      {false, 0, "/apps/plant/RXL/SHARED/PRG!$FILENAME=a.prg", "/RXL/SHARED/PRG!$FILENAME=a.prg"},
      {true, 0, "/apps/plant/ALARM/USER/ALMGRP", "/OTHER TASKS/ALARM/USER/ALMGRP"},
      {false, 1, "/apps/plant/ALARM/SHARED/ALMGRP!$ROW=7", "/ALARM/ALMGRP!$ROW=7"},
      {false, 1, "/apps/plant/ALARM/USER/ALMGRP", ""},
      {false, 2, "/apps/plant/ALARM/USER/ALMGRP!$ROW=7/ALMDEF", "/ALARM/ALMGRP!$ROW=7/ALMDEF"},
      {false, 2, "/apps/plant/ALARM/SHARED/ALMGRP", ""},
      {false, 1, "/apps/plant", ""},
  };
  forms::Node *plant = application("", "/APPS/PLANT", "/apps/plant", 0);
  for (const Case &c : cases) {
    groups(c.groups);
    tree_->SetNodeViewDomain(*plant, c.view);
    const std::string expected = c.path == "/apps/plant" ? "/APPS/PLANT" : c.levels.empty() ? "" : "/APPS/PLANT" + c.levels;
    EXPECT_EQ(expected, tree_->ReturnRecordNodeKey(c.path, "/APPS/PLANT")) << c.path << " in view " << c.view;
  }
}

TEST_F(NodeLookup, ARecordPathNamesItsNodeInEveryLoadedCopyOfItsApplication) {
  groups(false);
  application("", "/APPS/PLANT", "/apps/plant", qv::QTSharedAndUser);
  add("", "HALDREXNS://W", "W", tag(NC_ADsNode));
  application("HALDREXNS://W", "HALDREXNS://W::PLANT", "/APPS/Plant", qv::qtSharedOnly);
  application("", "/APPS/OTHER", "/apps/other", qv::QTSharedAndUser);
  EXPECT_EQ((std::vector<std::string>{"/APPS/PLANT", "HALDREXNS://W::PLANT", "/APPS/OTHER"}),
            entries(tree_->AllQvappIDs()));
  EXPECT_EQ((std::vector<std::string>{"/APPS/PLANT/ALARM/SHARED/ALMGRP!$ROW=7", "HALDREXNS://W::PLANT/ALARM/ALMGRP!$ROW=7"}),
            entries(tree_->FindRecordPathNodes("/apps/plant/ALARM/SHARED/ALMGRP!$ROW=7")));
  // A path without a task, or with the server's "uninitialized" one, names the applications.
  for (const char *path : {"/apps/plant", "/apps/plant/Uninitialized/SHARED/ALMGRP"}) {
    EXPECT_EQ((std::vector<std::string>{"/APPS/PLANT", "HALDREXNS://W::PLANT"}), entries(tree_->FindRecordPathNodes(path)))
        << path;
  }
  EXPECT_EQ(std::vector<std::string>{}, entries(tree_->FindRecordPathNodes("/apps/gone/ALARM/SHARED/ALMGRP")));
  EXPECT_EQ(std::vector<std::string>{"/APPS/OTHER"}, entries(tree_->ReturnQvappIDs(com::Variant("/Apps/Other"))));
}

TEST_F(NodeLookup, TheTaskGroupLevelOfATask) {
  groups(false);
  EXPECT_EQ("ALARM", tree_->ReturnTaskGroupPath("ALARM"));
  groups(true);
  EXPECT_EQ("Other Tasks/ALARM", tree_->ReturnTaskGroupPath("ALARM"));
  tree_->state().mTaskGroupMap = com::make<com::Collection>();
  tree_->state().mTaskGroupMap->Add(com::Variant("Alarms"), com::Variant("ALARM"));
  tree_->state().mTaskGroupMap->Add(com::Variant(""), com::Variant("LOG"));
  EXPECT_EQ("Alarms/alarm", tree_->ReturnTaskGroupPath("alarm"));
  EXPECT_EQ("Other Tasks/LOG", tree_->ReturnTaskGroupPath("LOG"));
}

TEST_F(NodeLookup, TheApplicationObjectKeyAndTheInstanceKeysParts) {
  struct AOKey {
    std::string text, key, member;
  };
  for (const AOKey &c : std::vector<AOKey>{{"/APPS/A||TemplateLibRoot||{1A}Pump", "{1A}", "Pump"},
                                           {"/APPS/A||TemplateLibRoot||{1A}", "{1A}", ""},
                                           {"HALDREXNS://W::APP||TemplateLibRoot||{2B}Valve", "{2B}", "Valve"},
                                           {"TemplateLibTVarsRoot", "TemplateLibTVarsRoot", ""},
                                           {"", "", ""}}) {
    com::Ptr<forms::INode> none;
    std::string member = "stale";
    EXPECT_EQ(c.key, tree_->ReturnAOKey(none, c.text, member)) << c.text;
    EXPECT_EQ(c.member, member) << c.text;
  }

  application("", "/APPS/A", "/apps/a", 1);
  const std::string folder = "/APPS/A||AObjectInstancesRoot||1";
  add("/APPS/A", folder, "Instances", tag(NC_AOINSTANCE_FOLDER));
  struct Instance {
    std::string text, key;
    int32_t number;
  };
  for (const Instance &c : std::vector<Instance>{{folder, "AObjectInstancesRoot", 1},
                                                 {folder + "||{OBJ}", "{OBJ}", 0},
                                                 {folder + "||{OBJ}||3", "{OBJ}", 3},
                                                 {folder + "||{OBJ}||3||{SUB}", "{SUB}", 0},
                                                 {"ABC||DEF", "ABC", 0}}) {
    com::Ptr<forms::INode> none;
    com::Variant qvapp = com::Variant::missing(), key, number;
    tree_->ParseAOIKey(none, c.text, qvapp, key, number);
    EXPECT_EQ(c.key, com::CStr(key)) << c.text;
    EXPECT_EQ(c.number, com::CLng(number)) << c.text;
  }
  com::Ptr<forms::INode> shown = forms::node_object(node(folder));
  com::Variant qvapp, key, number;
  tree_->ParseAOIKey(shown, "", qvapp, key, number);
  EXPECT_EQ("/apps/a", com::CStr(qvapp));
  com::Ptr<forms::INode> none;
  com::Variant single_key, single_number, no_qvapp = com::Variant::missing();
  tree_->ParseAOIKey(none, "ABC", no_qvapp, single_key, single_number);
  EXPECT_EQ("", com::CStr(single_key));
  EXPECT_EQ("", com::CStr(single_number));
}

TEST_F(NodeLookup, TheNearestAncestorOfAClassAndTheApplicationDirectoryOfANode) {
  add("", "HALDREXNS://W", "W", tag(NC_ADsNode, false, "HALDREXNS://W", "", com::Variant(), "Workspace"));
  application("HALDREXNS://W", "HALDREXNS://W::APP", "/apps/app", 1);
  const std::string table = chain("HALDREXNS://W::APP", "ALARM/ALMGRP");
  EXPECT_EQ(node("HALDREXNS://W::APP"), tree_->FindParentNode(table, "nc_application"));
  EXPECT_EQ(node("HALDREXNS://W"), tree_->FindParentNode(table, NC_ADsNode, "WORKSPACE"));
  EXPECT_EQ(nullptr, tree_->FindParentNode(table, NC_ADsNode, "Qorv"));
  EXPECT_EQ(nullptr, tree_->FindParentNode(table, NC_AO_ROOT));
  EXPECT_EQ(nullptr, tree_->FindParentNode("NO SUCH KEY", NC_APPLICATION));
  EXPECT_EQ("Workspace", tree_->ReturnADsClass(*node("HALDREXNS://W")));
  EXPECT_EQ("", tree_->ReturnADsClass(*node(table)));

  EXPECT_EQ("/apps/app", tree_->ReturnQvappPath(table));
  // An application-object folder with its own directory gives it; one without takes the
  // application's; a branch with no application above takes the nearest folder's.
  add("HALDREXNS://W::APP", "HALDREXNS://W::APP||TemplateLibTVarsRoot", "Variables",
      tag(NC_TVAR_FOLDER, false, "", "/apps/elsewhere"));
  add("HALDREXNS://W::APP", "HALDREXNS://W::APP||TemplateLibAppObjRoot", "Objects", tag(NC_AO_FOLDER));
  EXPECT_EQ("/apps/elsewhere", tree_->ReturnQvappPath("HALDREXNS://W::APP||TemplateLibTVarsRoot"));
  EXPECT_EQ("/apps/app", tree_->ReturnQvappPath("HALDREXNS://W::APP||TemplateLibAppObjRoot"));
  add("", "TemplateLibTVarsRoot", "Variables", tag(NC_TVAR_FOLDER, false, "", "/apps/top"));
  add("TemplateLibTVarsRoot", "TemplateLibTVarsRoot||{V1}", "V1", tag(NC_TEMPLATE_VAR, true));
  EXPECT_EQ("/apps/top", tree_->ReturnQvappPath("TemplateLibTVarsRoot||{V1}"));
  EXPECT_COM_ERROR(35601, tree_->ReturnQvappPath("NO SUCH KEY"));

  forms::Node *root = add("HALDREXNS://W::APP", "HALDREXNS://W::APP||TemplateLibRoot", "Templates", tag(NC_AO_ROOT, true));
  tree_->RegisterAORoot(*root);
  EXPECT_EQ("HALDREXNS://W::APP||TemplateLibRoot", tree_->ReturnAOEventNodes("/APPS/App"));
  EXPECT_EQ("", tree_->ReturnAOEventNodes("/apps/other"));
  EXPECT_EQ("Shared", tree_->ProperCase("SHARED"));
  EXPECT_EQ("User", tree_->ProperCase("uSER"));
}

TEST_F(NodeTreeTest, TheErrorEvaluationOfEveryNumber) {
  struct Row {
    int32_t first, last, action;
    bool shown;
  };
  for (const Row &row : std::vector<Row>{{513, 515, 6, true},
                                         {516, 523, 4, true},
                                         {526, 529, 4, true},
                                         {532, 534, 4, true},
                                         {524, 525, 1, true},
                                         {530, 531, 1, true},
                                         {535, 535, 1, false},
                                         {35601, 35602, 3, false}}) {
    for (int32_t number = row.first; number <= row.last; ++number) {
      ErrorReaction reaction = tree_->EvaluateError(number, "The text", "Server", "Procedure");
      EXPECT_EQ(row.action, reaction.Action) << number;
      EXPECT_EQ(row.shown, reaction.ShowMessage) << number;
      EXPECT_EQ("The text", reaction.Message) << number;
    }
  }
  for (int32_t other : {512, 536, 91, 0}) {
    ErrorReaction reaction = tree_->EvaluateError(other, "Bad row", "QorvCDBServer", "LoadTasks");
    EXPECT_EQ(5, reaction.Action);
    EXPECT_TRUE(reaction.ShowMessage);
    EXPECT_EQ("Unknown Error:Bad row\r\nSource:QorvCDBServer", reaction.Message);
  }
}

TEST_F(NodeTreeTest, TheLoadersShareOneReactionToAnError) {
  forms::UserControl &control = *tree_->surface();
  control.put_MousePointer(forms::pointer_hourglass);
  EXPECT_TRUE(tree_->LoaderError(com::Error(35601, "Tree", "Element not found"), {.procedure = "LoadTasks"}));
  EXPECT_EQ(forms::pointer_hourglass, control.get_MousePointer());
  EXPECT_EQ("", environment_.log());

  EXPECT_FALSE(tree_->LoaderError(com::Error(513, "Server", "No||application"),
                                  {.procedure = "LoadTasks", .resets_pointers = true}));
  EXPECT_EQ(forms::pointer_default, control.get_MousePointer());
  EXPECT_EQ(reaction_raise, tree_->state().mLastErrorReaction.Action);
  EXPECT_NE(std::string::npos, environment_.log().find("No||application"));

  // The loader of a directory shows the text with blanks and raises the error again.
  try {
    tree_->LoaderError(com::Error(514, "Server", "Cannot||open"), {.procedure = "LoadQvappTree", .loads_directory = true});
    ADD_FAILURE() << "not raised again";
  } catch (const com::Error &error) {
    EXPECT_EQ(514, error.number());
    EXPECT_EQ("Server", error.source());
    EXPECT_EQ("Cannot open", error.description());
  }
  EXPECT_NE(std::string::npos, environment_.log().find("Cannot open"));
  EXPECT_FALSE(tree_->LoaderError(com::Error(520, "Server", "x||y"), {.procedure = "LoadQvappTree", .loads_directory = true}));
}

}  // namespace
