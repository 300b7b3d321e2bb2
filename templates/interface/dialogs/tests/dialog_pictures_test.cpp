// The two dialogs shown offscreen, as a user sees them: the expanded tag attribute dialog with
// two differences and the import prompt, each kept as a picture in the build tree for a look.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "com/testing/com_environment.h"
#include "dialogs/frmImport.h"
#include "dialogs/frmTagAttributes.h"
#include "forms/application.h"

namespace templatelib {
namespace {

class DialogPictures : public com::testing::ComTest {
 protected:
  static void SetUpTestSuite() {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);  // a platform given (xcb under Xvfb) is kept
  }
  void SetUp() override { unsetenv("QV_PROMPT_SCRIPT"); }
  // A form shown without modality (a modal show would wait for the user), pictured as it
  // stands, then hidden.
  static void picture(forms::Form &form, const std::string &path) {
    forms::DoEvents();
    EXPECT_TRUE(forms::save_picture(form, path));
    form.Hide();
  }
};

TEST_F(DialogPictures, TheExpandedTagDialogAndTheImportPrompt) {
  frmTagAttributes tag;
  tag.SetTagDefinition("T1", "TAGTYPE=ANALOG<>DIGITAL,TAGDESCR=Tank level<>Level of tank 1");
  tag.Show();
  tag.cmdExpand.user_click();
  EXPECT_EQ(7650, tag.get_Height());
  picture(tag, QV_TAG_DIALOG_PICTURE);

  frmImport import;
  import.SetDescription("Template Pump exists already. Import it again?");
  import.Show();
  picture(import, QV_IMPORT_PROMPT_PICTURE);
}

}  // namespace
}  // namespace templatelib
