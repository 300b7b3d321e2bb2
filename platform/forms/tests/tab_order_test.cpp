// The tab order and the keys that press a form's buttons, without a display.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "error_expect.h"
#include "forms/intrinsic.h"
#include "no_display.h"

namespace forms {
namespace {

// A field error dialog: its controls made in another order than the tab key visits them.
class FieldError final : public Form {
 public:
  FieldError() : Form("frmFieldError") {
    cmdOK.Click = [this] { pressed.push_back("OK"); };
    cmdCancel.Click = [this] { pressed.push_back("Cancel"); };
  }
  Label lblFName{*this, "lblFName"};
  TextBox txtFValue{*this, "txtFValue"};
  // Both buttons share one name and differ only in their index, 1 and 0, which is why order()
  // joins the name and the index.
  CommandButton cmdOK{*this, "cmdNavigation", 1};
  CommandButton cmdCancel{*this, "cmdNavigation", 0};
  std::vector<std::string> pressed;

 protected:
  void design() override {
    lblFName.put_TabIndex(3);
    txtFValue.put_TabIndex(0);
    cmdOK.put_TabIndex(1);
    cmdCancel.put_TabIndex(2);
    set_default_button(&cmdOK);
    set_cancel_button(&cmdCancel);
  }
};

class TabOrderTest : public testing::NoDisplayTest {
 protected:
  // Controls made without an index report -1, so the text box comes out as "txtFValue-1" and the
  // OK button as "cmdNavigation1".
  std::vector<std::string> order() {
    std::vector<std::string> names;
    for (Control *control : form_.tab_order()) names.push_back(control->Name() + std::to_string(control->Index()));
    return names;
  }
  FieldError form_;
};

TEST_F(TabOrderTest, NewControlsComeInTheOrderTheyWereMade) {
  // This form is not loaded, so the indexes from design() are not in force and the four controls
  // count 0 to 3 as declared.
  FieldError fresh;
  EXPECT_EQ(0, fresh.lblFName.get_TabIndex());
  EXPECT_EQ(3, fresh.cmdCancel.get_TabIndex());
}

TEST_F(TabOrderTest, ATabIndexMovesTheControlAndRenumbersTheOthers) {
  form_.Load();
  EXPECT_EQ((std::vector<std::string>{"txtFValue-1", "cmdNavigation1", "cmdNavigation0", "lblFName-1"}), order());
  form_.lblFName.put_TabIndex(0);
  EXPECT_EQ((std::vector<std::string>{"lblFName-1", "txtFValue-1", "cmdNavigation1", "cmdNavigation0"}), order());
  EXPECT_EQ(1, form_.txtFValue.get_TabIndex());
  // An index past the end is cut to the last place, 3 for four controls, while a negative one
  // raises 380.
  form_.txtFValue.put_TabIndex(99);
  EXPECT_EQ(3, form_.txtFValue.get_TabIndex());
  EXPECT_COM_ERROR(380, form_.cmdOK.put_TabIndex(-1));
  // Loading again runs design() anew, so the text box returns from 3 to 0 and the label from 0 to
  // 3.
  form_.Unload();
  form_.Load();
  EXPECT_EQ(0, form_.txtFValue.get_TabIndex());
  EXPECT_EQ(3, form_.lblFName.get_TabIndex());
}

TEST_F(TabOrderTest, EnterPressesTheFocusedButtonElseTheDefaultAndEscTheCancelButton) {
  form_.txtFValue.SetFocus();
  form_.user_key_enter();
  form_.user_key_escape();
  // With the focus on the cancel button, Enter presses that button and not the default one, which
  // gives the second "Cancel".
  form_.cmdCancel.SetFocus();
  form_.user_key_enter();
  EXPECT_EQ((std::vector<std::string>{"OK", "Cancel", "Cancel"}), form_.pressed);
}

}  // namespace
}  // namespace forms
