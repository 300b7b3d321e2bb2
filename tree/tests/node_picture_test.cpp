// The tree as a user sees it: an application with a task, tables (one taken out of use), records
// and the continuation node of a batch, shown in the test site's window and pictured into the
// build tree for a look.
#include <cstdlib>

#include "com/basic.h"
#include "forms/application.h"
#include "tree_nodes.h"

namespace {

using namespace qorvtree;
using treetest::NodeTreeTest;

class NodePicture : public NodeTreeTest {
 protected:
  static void SetUpTestSuite() { setenv("QT_QPA_PLATFORM", "offscreen", 0); }  // xcb under Xvfb is kept
};

TEST_F(NodePicture, AnApplicationWithATaskTablesRecordsAndAContinuationShowsTheirIcons) {
  forms::Node *plant = application("", "/APPS/PLANT", "/apps/plant", qv::QTSharedAndUser);
  plant->put_Text("Plant");
  plant->put_Image(com::Variant("application"));
  forms::Node *task = add("/APPS/PLANT", "/APPS/PLANT/ALARM", "ALARM", tag(NC_TASK, true), false, com::Variant("task"));
  forms::Node *groups = add(task->get_Key(), task->get_Key() + "/ALMGRP", "Alarm Groups", tag(NC_TABLE, true), false,
                            com::Variant("table"));
  for (int row = 1; row <= 3; ++row) {
    const std::string key = groups->get_Key() + selection_separator + "$ROW=" + std::to_string(row);
    add(groups->get_Key(), key, "GROUP" + std::to_string(row), tag(NC_RECORD, true), false, com::Variant("record"));
  }
  add(groups->get_Key(), groups->get_Key() + selection_separator + "$ROW=3" + continuation_separator + continuation_suffix,
      continuation_text, tag(NC_CONTINUATION), false, com::Variant("more"));
  forms::Node *definitions = add(task->get_Key(), task->get_Key() + "/ALMDEF", "Alarm Definitions", tag(NC_TABLE),
                                 true, com::Variant("table"));
  tree_->DisableNode(definitions->get_Key(), "", "disabled");
  add(task->get_Key(), task->get_Key() + "/LOGDEF", "Log Definitions", tag(NC_TABLE), true, com::Variant("table"));
  for (forms::Node *open : {plant, task, groups}) open->put_Expanded(true);

  forms::Form &window = site_.form();
  window.Move(0, 0, 4500, 3600);
  window.Show();
  tree_->surface()->user_resize(window.get_ScaleWidth(), window.get_ScaleHeight());
  forms::DoEvents();
  EXPECT_TRUE(forms::save_picture(window, QV_TREE_NODES_PICTURE));
  EXPECT_EQ("disabled", com::CStr(definitions->get_Image()));
  EXPECT_FALSE(definitions->get_Expanded());
  EXPECT_EQ(0, definitions->Children());
  EXPECT_EQ("(More)", groups->Child()->LastSibling()->get_Text());
}

}  // namespace
