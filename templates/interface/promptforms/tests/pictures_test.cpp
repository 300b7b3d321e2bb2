// Both forms on a display (offscreen unless one is given) with their page widgets: the dialog
// with the generator's page of three prompts, the property page form with an author's page,
// each sized to its page. The pictures are kept in the build tree for a look.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "com/testing/com_environment.h"
#include "forms/application.h"
#include "htmlcontrol_ui/page_views.h"
#include "pages.h"
#include "promptforms/frmHTMLDialog.h"
#include "promptforms/frmWebPage.h"
#include "prompt_surfaces.h"
#include "temp_dir.h"

namespace templatelib {
namespace {

using testing::shown;
using testing::variables;

class FormPictures : public com::testing::ComTest {
 protected:
  static void SetUpTestSuite() {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);  // a platform given (xcb under Xvfb) is kept
    htmlcontrol::ui::register_page_views();
  }
};

TEST_F(FormPictures, ThePromptDialogShowsTheGeneratedPageAboveItsButtons) {
  frmHTMLDialog &dialog = frmHTMLDialog::instance();
  dialog.put_FieldArray(variables({{"Tag", shown(0, "", "PUMP_101")},
                                   {"Kind", shown(1, "Analog;Digital;Text", "Digital")},
                                   {"Alarm", shown(3, "Off;On", "On")}}));
  dialog.LoadPage(testing::generated_page());
  dialog.Form::Show();
  forms::DoEvents();
  EXPECT_EQ(dialog.QorvHTMLForm.GetElementValue("AOHTML_Kind"), "Digital");
  EXPECT_EQ(dialog.QorvHTMLForm.GetElementValue("AOHTML_Alarm"), "TRUE");
  EXPECT_GE(dialog.QorvHTMLForm.get_Width(), 7000);
  EXPECT_EQ(dialog.cmdCancel.get_Top(), dialog.QorvHTMLForm.get_Height() + 100);
  EXPECT_TRUE(forms::save_picture(dialog, QV_PROMPT_DIALOG_PICTURE));
  dialog.Hide();
}

TEST_F(FormPictures, ThePropertyPageFillsItsWindow) {
  TempDir dir;
  dir.write("AppObj/Pump.htm", testing::pump_page);
  frmWebPage &form = frmWebPage::instance();
  form.SetForm(variables({{"Size", shown(0, "", "25")}}), dir / "AppObj/Pump.htm");
  form.Show();
  forms::DoEvents();
  EXPECT_TRUE(form.get_Visible());
  EXPECT_EQ(form.QorvWebForm1.get_Width(), form.get_ScaleWidth());
  EXPECT_EQ(form.QorvWebForm1.GetElementValue("AOHTML_Size"), "25");
  EXPECT_TRUE(forms::save_picture(form, QV_PROPERTY_PAGE_PICTURE));
  form.Unload();
}

}  // namespace
}  // namespace templatelib
