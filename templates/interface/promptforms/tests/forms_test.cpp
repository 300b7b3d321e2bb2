// The two prompt forms without a display, over the real HTML controls: their windows, the
// prompt service's answers, the close box and the show that nobody can answer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "com/basic.h"
#include "no_display.h"
#include "pages.h"
#include "promptforms/frmHTMLDialog.h"
#include "promptforms/frmWebPage.h"
#include "prompt_surfaces.h"
#include "temp_dir.h"

namespace templatelib {
namespace {

using testing::shown;
using testing::variables;

// Flattens each column from 1 to "name=value", such as "Tag=T7", for comparison with a plain list.
std::vector<std::string> answers_of(const com::Variant &answers) {
  std::vector<std::string> texts;
  for (int32_t i = 1; i <= answers.array().ubound(2); ++i) {
    texts.push_back(com::CStr(answers.array().get({1, i})) + "=" + com::CStr(answers.array().get({2, i})));
  }
  return texts;
}

class PromptDialogForm : public forms::testing::NoDisplayTest {
 protected:
  // Runs one whole prompt. The variables go in before the page, since the page's load writes their
  // values, and the modal Show returns once the prompt is answered or cancelled.
  void prompt() {
    dialog_.put_FieldArray(variables({{"Tag", shown(0, "", "T1")},
                                      {"Kind", shown(1, "Analog;Digital;Text", "")},
                                      {"Alarm", shown(3, "Off;On", "On")}}));
    dialog_.LoadPage(testing::generated_page());
    dialog_.Show(forms::vb_modal);
  }
  // This is the thread's one dialog, so its answers and button last from one prompt to the next.
  frmHTMLDialog &dialog_ = frmHTMLDialog::instance();
};

// Load builds the window without a page, so the control still has its design width of 6735; a
// loaded page would raise it to at least 7000.
TEST_F(PromptDialogForm, ItIsASizableCentredWindowWithoutDefaultOrCancelButton) {
  dialog_.Load();
  EXPECT_EQ(dialog_.get_Caption(), "Template Variables");
  EXPECT_EQ(dialog_.cmdOK.get_Caption(), "OK");
  EXPECT_EQ(dialog_.cmdCancel.get_Caption(), "Cancel");
  EXPECT_EQ(dialog_.BorderStyle, forms::border_sizable);
  EXPECT_TRUE(dialog_.ControlBox);
  EXPECT_EQ(dialog_.StartUpPosition, forms::start_centre_screen);
  EXPECT_EQ(dialog_.default_button(), nullptr);
  EXPECT_EQ(dialog_.cancel_button(), nullptr);
  EXPECT_EQ(dialog_.tab_order(),
            (std::vector<forms::Control *>{&dialog_.cmdCancel, &dialog_.cmdOK, &dialog_.QorvHTMLForm}));
  EXPECT_EQ(dialog_.QorvHTMLForm.get_Width(), 6735);
  EXPECT_EQ(dialog_.cmdOK.get_Width(), 975);
  EXPECT_EQ(dialog_.cmdCancel.get_Height(), 375);
}

// Each prompt uses up one line of the script. The first line gives no value for Alarm, which
// therefore keeps the page's checked state and is answered with its second label, On.
TEST_F(PromptDialogForm, TheScriptsFieldsAreTheAnswersAndTheCloseBoxCancelsLater) {
  environment_.write_script({"form frmHTMLDialog 1 AOHTML_Tag=T7 AOHTML_Kind=Text", "form frmHTMLDialog 0"});
  prompt();
  const std::string log = environment_.log();
  // The page showed the values before the script answered.
  EXPECT_NE(log.find("AOHTML_Tag=\"T1\""), std::string::npos) << log;
  // The value "On" is the second label, so the box was checked when the page loaded.
  EXPECT_NE(log.find("AOHTML_Alarm=\"TRUE\""), std::string::npos) << log;
  EXPECT_EQ(dialog_.get_ButtonPushed(), 1);
  EXPECT_FALSE(dialog_.get_Visible());
  EXPECT_EQ(answers_of(dialog_.get_AnswerArray()), (std::vector<std::string>{"Tag=T7", "Kind=Text", "Alarm=On"}));
  // Sized to the page: without a display it has no size, so the smallest.
  EXPECT_EQ(dialog_.QorvHTMLForm.get_Width(), 7000);
  EXPECT_EQ(dialog_.get_ScaleWidth(), 7000);
  // The client height is the page's 7000, a margin of 100 and the button's 375.
  EXPECT_EQ(dialog_.get_ScaleHeight(), 7475);

  // The close box: cancelled, the earlier answers kept but not reported as this prompt's.
  prompt();
  EXPECT_EQ(dialog_.get_ButtonPushed(), 0);
  EXPECT_FALSE(dialog_.get_Visible());
  EXPECT_TRUE(dialog_.loaded());
  // Cancel leaves the answer array alone, so the three columns of the first prompt are still
  // there; only ButtonPushed tells the prompts apart.
  EXPECT_EQ(answers_of(dialog_.get_AnswerArray()).size(), 3u);

  // Nobody to answer: the dialog's Cancel.
  environment_.write_script({});
  prompt();
  EXPECT_EQ(dialog_.get_ButtonPushed(), 0);
}

class PropertyPageForm : public forms::testing::NoDisplayTest {
 protected:
  // The file is written as AppObj/Pump.htm but opened as appobj/PUMP.htm, so both the lookup of
  // the file and the comparison with the loaded address have to ignore case.
  PropertyPageForm() { dir_.write("AppObj/Pump.htm", testing::pump_page); }
  void open() {
    // Tag has no value, so its element is left as the page has it.
    form_.SetForm(variables({{"Size", shown(0, "", "15")}, {"Tag", shown(0, "", "")}}), dir_ / "appobj/PUMP.htm");
  }
  frmWebPage &form_ = frmWebPage::instance();
  TempDir dir_;
};

// The page is opened three times and shown twice: the first and the third opening each use a line
// of the script, while the second only tests resizing.
TEST_F(PropertyPageForm, ThePageFillsTheWindowSizedToItAndTheScriptAnswersAsThePageWould) {
  environment_.write_script({"form frmWebPage 1 AOHTML_Size=20", "form frmWebPage 0"});
  open();
  EXPECT_EQ(form_.get_Caption(), "Template Variables");
  EXPECT_EQ(form_.StartUpPosition, forms::start_default);
  // The value is there before any Show, so the page has been loaded and filled by the time SetForm
  // returns.
  EXPECT_EQ(form_.QorvWebForm1.GetElementValue("AOHTML_Size"), "15");
  // The design position was 360, 240; fit_page has moved the control to the client origin and
  // stretched it over the whole area.
  EXPECT_EQ((std::vector<int32_t>{form_.QorvWebForm1.get_Left(), form_.QorvWebForm1.get_Top(),
                                  form_.QorvWebForm1.get_Width(), form_.QorvWebForm1.get_Height()}),
            (std::vector<int32_t>{0, 0, 7000, 7000}));
  EXPECT_EQ(form_.get_ScaleWidth(), 7000);
  form_.Show();
  EXPECT_FALSE(form_.get_Visible());
  EXPECT_EQ(form_.get_ButtonPushed(), 1);
  // Size comes from the script. Mode is a field of the page itself and not among the variables, so
  // it is returned unchanged.
  EXPECT_EQ(answers_of(form_.AnswerArray("AOHTML_")), (std::vector<std::string>{"Size=20", "Mode=auto"}));
  form_.Unload();

  open();  // a resize after the load: the control follows the client area
  form_.user_resize(9000, 8000);
  // The resize sets the outer width, so the control is narrower by the borders. It follows only
  // because loading has ended.
  EXPECT_EQ(form_.QorvWebForm1.get_Width(), 9000 - form_.border_width());

  open();
  form_.Show();
  EXPECT_EQ(form_.get_ButtonPushed(), 0);
  form_.Unload();
}

// With neither display nor script, Show hides the form again, and the button's -1 is what
// distinguishes this from a Cancel.
TEST_F(PropertyPageForm, UnansweredItStaysHiddenAndTheCloseBoxReportsCancel) {
  open();
  form_.Show();
  EXPECT_FALSE(form_.get_Visible());
  EXPECT_EQ(form_.get_ButtonPushed(), -1);
  form_.Unload();  // the code's own unload leaves the button
  EXPECT_EQ(form_.get_ButtonPushed(), -1);

  open();
  form_.user_close();
  // No button of the page was pressed: the close box alone turned -1 into 0. Unlike the prompt
  // dialog, this form is then really unloaded.
  EXPECT_EQ(form_.get_ButtonPushed(), 0);
  EXPECT_FALSE(form_.loaded());
}

}  // namespace
}  // namespace templatelib
