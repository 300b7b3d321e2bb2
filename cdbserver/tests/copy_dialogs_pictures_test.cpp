// The two dialogs of the deep copy offscreen, as a user sees them: each filled as the paste fills
// it, shown, pictured into the build tree for a look, then answered with a click.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "com/basic.h"
#include "com/testing/com_environment.h"
#include "forms/application.h"
#include "writes/deep_copy.h"
#include "writes/frmFieldError.h"
#include "writes/frmTagError.h"

namespace {

using namespace cdbserver;

class CopyDialogPictures : public com::testing::ComTest {
 protected:
  static void SetUpTestSuite() {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);  // a platform given (xcb under Xvfb) is kept
  }
  void SetUp() override { unsetenv("QV_PROMPT_SCRIPT"); }
  // The form shown without modality (a modal show would wait for the user), pictured as it stands.
  static void show_and_picture(forms::Form &form, const std::string &path) {
    form.Show();
    forms::DoEvents();
    EXPECT_TRUE(forms::save_picture(form, path));
  }
};

TEST_F(CopyDialogPictures, TheTagDialogListsTheDifferencesAndAlwaysChangeAnswersFour) {
  frmTagError &dialog = frmTagError::instance();
  PackedItems items;
  items.Add("FldName", "OWNER");
  items.Add("FldValue", "VALVE1");
  items.Add("TAGTYPE", "DIGITAL<>ANALOG");
  items.Add("TAGDESCR", "Inlet valve<>Inlet valve, north");
  dialog.SetTagFields(items.Pairs());
  show_and_picture(dialog, QV_TAG_ERROR_PICTURE);
  EXPECT_EQ("Tag Definition Conflict", dialog.get_Caption());
  // The logic's captions, a caption too wide for its button on two lines.
  for (forms::CommandButton &button : dialog.cmdNavigation) {
    EXPECT_EQ(dialog.logic().captions().buttons[button.Index()], com::Replace(button.get_Caption(), "\n", " "));
  }
  EXPECT_EQ("Change to\nProposed", dialog.cmdNavigation[tag_error_change].get_Caption());
  EXPECT_EQ("Tag VALVE1 of field OWNER differs from its existing definition:", dialog.Label1.get_Caption());
  EXPECT_EQ(3, dialog.flxGrid.get_Rows());
  EXPECT_EQ("Proposed Value", dialog.flxGrid.TextMatrix(0, 2));
  EXPECT_EQ("Inlet valve, north", dialog.flxGrid.TextMatrix(2, 2));
  EXPECT_EQ(2355, dialog.flxGrid.get_ColWidth(1));
  const std::vector<int32_t> places{dialog.get_ScaleWidth(),  dialog.get_ScaleHeight(),
                                    dialog.flxGrid.get_Left(), dialog.flxGrid.get_Top(),
                                    dialog.flxGrid.get_Width(), dialog.cmdNavigation[tag_error_cancel].get_Left()};
  EXPECT_EQ((std::vector<int32_t>{7455, 2880, 120, 480, 7215, 6120}), places);

  dialog.cmdNavigation[tag_error_always_change].user_click();
  EXPECT_EQ(tag_error_always_change, com::CLng(dialog.get_ButtonPushed()));
  EXPECT_FALSE(dialog.get_Visible());
}

TEST_F(CopyDialogPictures, TheFieldDialogGivesBackTheValueTheUserEdited) {
  frmFieldError &dialog = frmFieldError::instance();
  dialog.Load();
  dialog.lblFName.put_Caption("SIZE");
  dialog.txtFValue.put_Text("500");
  show_and_picture(dialog, QV_FIELD_ERROR_PICTURE);
  EXPECT_EQ("Invalid Field Value", dialog.get_Caption());
  EXPECT_EQ(4080, dialog.get_ScaleWidth());
  EXPECT_EQ(1935, dialog.get_ScaleHeight());

  dialog.txtFValue.user_type("50");
  dialog.cmdOK.user_click();
  EXPECT_EQ(field_error_ok, dialog.get_ButtonPushed());
  EXPECT_EQ("50", dialog.txtFValue.get_Text());
  EXPECT_FALSE(dialog.get_Visible());
}

}  // namespace
