/*
 * Plays a user's clicks on the demo form and checks that the tree, tag grid, status bar, event
 * list and progress bar follow. The steps build on one another: the node checked early and the
 * device added later both count in the percentage.
 */
#include <gtest/gtest.h>

#include "demo_form.h"
#include "no_display.h"

namespace formsdemo {
namespace {

using com::Variant;

class DemoTest : public forms::testing::NoDisplayTest {
 protected:
  DemoForm form_{QV_FORMS_DEMO_ICONS};
};

TEST_F(DemoTest, ClicksDriveTheForm) {
  form_.Load();
  forms::Nodes &nodes = form_.tvwPlant.get_Nodes();
  EXPECT_EQ("p101.PV", form_.grdTags.TextMatrix(1, 0));

  form_.tvwPlant.user_click_node(nodes.Item(Variant("t3")));
  // The heading and the three tags of the clicked device make four rows.
  EXPECT_EQ(4, form_.grdTags.get_Rows());
  EXPECT_EQ("t3.ALM", form_.grdTags.TextMatrix(3, 0));
  EXPECT_EQ("North plant\\Line 2\\Tank T-3", form_.sbrMain.Panels(1).Text);

  form_.tvwPlant.user_click_check(nodes.Item(Variant("t3")));
  EXPECT_EQ("Checked Tank T-3", form_.lstEvents.List(form_.lstEvents.get_ListIndex()));
  EXPECT_EQ("1 of 7 checked", form_.sbrMain.Panels(Variant("count")).Text);

  form_.tbrMain.user_click_button(Variant("add"));
  EXPECT_EQ(8, nodes.Count());
  EXPECT_EQ("Device 1", nodes.Item(Variant("t3")).Child()->get_Text());
  // The added device raised the total from 7 to 8, so one checked node is 100 / 8 = 12.5 percent.
  EXPECT_FLOAT_EQ(12.5f, form_.prgChecked.get_Value());

  form_.tbrMain.user_click_button(Variant("collapse"));
  // Only the root remains shown after collapsing.
  EXPECT_EQ(1u, form_.tvwPlant.shown_nodes().size());

  form_.chkAlarms.user_click();
  EXPECT_EQ("Alarms shown", form_.lstEvents.List(form_.lstEvents.ListCount() - 1));
}

}  // namespace
}  // namespace formsdemo
