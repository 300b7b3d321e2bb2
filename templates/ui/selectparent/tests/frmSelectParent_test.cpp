// The parent-record dialog shown modally and answered through the prompt service, and once on an
// offscreen display.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "com/testing/com_environment.h"
#include "forms/application.h"
#include "records_array.h"
#include "selectparent_ui/frmSelectParent.h"

namespace templatelib {
namespace {

// The dialog is the thread's single instance, so these tests share it and what one leaves behind
// is there for the next. Each therefore begins by calling SetForm with its own records.
class SelectParentDialog : public com::testing::ComTest {
 protected:
  frmSelectParent &dialog_ = frmSelectParent::instance();
};

TEST_F(SelectParentDialog, TheChosenLineIsTheRecordsColumn) {
  // One entry answers each modal Show here, in order: first OK with list position 2, then the
  // close box.
  environment_.write_script({"form frmSelectParent 1 lstRecordValues=2", "form frmSelectParent 0"});
  dialog_.SetForm(records({{"A1", "North"}, {"A2", "South"}, {"A3", "East"}}), "ALARMS", "AL_GROUP");
  EXPECT_EQ(dialog_.get_Caption(), "Select Parent");
  EXPECT_EQ(dialog_.cmdOK.get_Caption(), "OK");
  EXPECT_EQ(dialog_.cmdCancel.get_Caption(), "Cancel");
  EXPECT_EQ(dialog_.lbl.get_Caption(), "Please select a parent record for  ALARMS  table  AL_GROUP  : ");
  dialog_.Show(forms::vb_modal);
  EXPECT_EQ(dialog_.get_ButtonPushed(), 1);
  // List positions count from 0 and records from 1, so position 2 is record 3.
  EXPECT_EQ(dialog_.get_SelectedRecord(), 3);
  EXPECT_FALSE(dialog_.get_Visible());

  // Kept for the next choice: only the new records, and the close box reports Cancel.
  dialog_.SetForm(records({{"B1", "x"}}), "LOGGING", "LG_DEF");
  ASSERT_EQ(dialog_.lstRecordValues.ListCount(), 1);
  EXPECT_EQ(dialog_.lstRecordValues.List(0), "B1 x ");
  dialog_.Show(forms::vb_modal);
  EXPECT_EQ(dialog_.get_ButtonPushed(), 0);
  // The new records cleared the earlier choice: the list is back at position -1, as the log shows,
  // and record 0 stands for none.
  EXPECT_EQ(dialog_.get_SelectedRecord(), 0);
  EXPECT_NE(environment_.log().find("form frmSelectParent lstRecordValues=\"-1\""), std::string::npos)
      << environment_.log();
}

TEST_F(SelectParentDialog, WithoutRowsOnlyCancelEndsIt) {
  // OK without a selection brings up a message, which the second entry answers; the dialog then
  // asks again and the third entry closes it.
  environment_.write_script({"form frmSelectParent 1", "msgbox 1", "form frmSelectParent 0"});
  dialog_.SetForm(records({}), "ALARMS", "AL_GROUP");
  dialog_.Show(forms::vb_modal);
  EXPECT_EQ(dialog_.get_ButtonPushed(), 0);
  const std::string log = environment_.log();
  EXPECT_NE(log.find("msgbox \"Please Select an Item\" style=0"), std::string::npos) << log;
  // Counts the times the dialog asked. The search resumes one character past each hit, or it would
  // find the same one forever.
  size_t asked = 0;
  for (size_t at = log.find("form frmSelectParent"); at != std::string::npos; at = log.find("form frmSelectParent", at + 1)) {
    ++asked;
  }
  EXPECT_EQ(asked, 2u) << log;
}

TEST_F(SelectParentDialog, ADoubleClickChoosesTheLineItIsOn) {
  dialog_.SetForm(records({{"A1"}, {"A2"}}), "ALARMS", "AL_GROUP");
  dialog_.Show();
  dialog_.lstRecordValues.user_choose(1);  // a single click selects
  // Reset first, so that the 1 expected below can only come from the double click.
  dialog_.put_ButtonPushed(0);
  dialog_.lstRecordValues.DblClick();
  EXPECT_EQ(dialog_.get_ButtonPushed(), 1);
  EXPECT_EQ(dialog_.get_SelectedRecord(), 2);
  EXPECT_FALSE(dialog_.get_Visible());
}

TEST_F(SelectParentDialog, OffscreenItIsAFixedDialogOfTheListAndTwoButtons) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  dialog_.SetForm(records({{"A1", "North"}, {"A2", "South"}, {"A3", "East"}}), "ALARMS", "AL_GROUP");
  dialog_.Show();
  // The inner size from design(), without the borders.
  EXPECT_EQ(dialog_.get_ScaleWidth(), 3735);
  EXPECT_EQ(dialog_.get_ScaleHeight(), 3075);
  EXPECT_TRUE(forms::save_picture(dialog_, QV_SELECT_PARENT_PICTURE));
  // The instance outlives the test, so it is not left on show.
  dialog_.Hide();
}

}  // namespace
}  // namespace templatelib
