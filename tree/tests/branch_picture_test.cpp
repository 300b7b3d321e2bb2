// The namespace branch as a user sees it: the branch namespace shown from its root, expanded
// level by level as the tree expands its containers, in the test site's window and pictured
// into the build tree for a look.
#include <cstdlib>

#include "branch_test.h"
#include "forms/application.h"

namespace {

using namespace treetest;

class BranchPicture : public BranchTest {
 protected:
  static void SetUpTestSuite() { setenv("QT_QPA_PLATFORM", "offscreen", 0); }  // xcb under Xvfb is kept
};

TEST_F(BranchPicture, TheExpandedBranchShowsWorkspacesInstallationsAndApplicationsWithTheirIcons) {
  load_expanded({ns_root, ns_workspaces, ns_plant, ns_inst, ns_plant2});
  for (const std::string &key : {ns_root, ns_workspaces, ns_plant, ns_inst, ns_plant2}) node(key)->put_Expanded(true);
  forms::Form &window = site_.form();
  window.Move(0, 0, 4800, 3600);
  window.Show();
  tree_->surface()->user_resize(window.get_ScaleWidth(), window.get_ScaleHeight());
  forms::DoEvents();
  EXPECT_TRUE(forms::save_picture(window, QV_TREE_BRANCH_PICTURE));
  EXPECT_EQ("Plant floor", node(ns_plant)->get_Text());
}

}  // namespace
