/*
 * Drives a form through loading, unloading and showing without a display, with one small dialog
 * that records its own events. The first use of a control loads the form, and loading runs
 * design(), so captions changed at run time are lost on unload while plain fields keep their
 * values. A modal Show is answered by a script line that names the form and a button number, or
 * else by cancel_answer(). The button handlers store their number in ButtonPushed and hide the
 * form, and the tests read that field afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/intrinsic.h"
#include "no_display.h"

namespace forms {
namespace {

// A dialog as the system's forms are written: its answer in a field of its own.
class Question final : public Form {
 public:
  Question() : Form("frmQuestion") {
    cmdAnswer.Click = [this] {
      ButtonPushed = 1;
      Hide();
    };
    cmdCancel.Click = [this] {
      ButtonPushed = 2;
      Hide();
    };
  }
  Label lblPrompt{*this, "lblPrompt"};
  TextBox txtValue{*this, "txtValue"};
  CommandButton cmdAnswer{*this, "cmdAnswer"};
  CommandButton cmdCancel{*this, "cmdCancel"};
  int ButtonPushed = 0;
  int loads = 0, activations = 0;
  std::vector<int16_t> query_reasons;
  bool keep_open = false;

 protected:
  void design() override {
    put_Caption("Question");
    lblPrompt.put_Caption("Name:");
    cmdAnswer.put_Caption("&OK");
  }
  void Form_Load() override { ++loads; }
  void Form_Activate() override {
    ++activations;
    // Clearing the box here makes the order visible: a scripted value survives only if it is set
    // after activation.
    txtValue.put_Text("");
  }
  void Form_QueryUnload(int16_t &cancel, int16_t reason) override {
    query_reasons.push_back(reason);
    // A nonzero cancel keeps the form loaded; the reason is recorded either way.
    cancel = keep_open ? 1 : 0;
  }
  std::optional<int32_t> cancel_answer() const override { return 2; }
};

class FormTest : public testing::NoDisplayTest {
 protected:
  Question form_;
};

TEST_F(FormTest, TheFirstUseOfAControlLoadsTheFormOnce) {
  EXPECT_FALSE(form_.loaded());
  form_.txtValue.put_Text("x");
  form_.lblPrompt.put_Caption("Other");
  EXPECT_TRUE(form_.loaded());
  EXPECT_EQ(1, form_.loads);
}

TEST_F(FormTest, UnloadPutsTheDesignBackAndKeepsTheFormsFields) {
  form_.Load();
  form_.lblPrompt.put_Caption("Changed");
  form_.put_Caption("Changed");
  form_.cmdAnswer.user_click();
  form_.Unload();
  // Must come before the caption checks, since reading a caption loads the form again.
  EXPECT_FALSE(form_.loaded());
  EXPECT_EQ(1, form_.ButtonPushed);
  EXPECT_EQ((std::vector<int16_t>{unload_code}), form_.query_reasons);
  EXPECT_EQ("Name:", form_.lblPrompt.get_Caption());
  EXPECT_EQ("Question", form_.get_Caption());
  EXPECT_EQ(2, form_.loads);  // get_Caption loaded it again
}

TEST_F(FormTest, ACancelledQueryUnloadKeepsTheFormLoaded) {
  form_.Load();
  form_.keep_open = true;
  form_.user_close();
  EXPECT_TRUE(form_.loaded());
  EXPECT_EQ((std::vector<int16_t>{unload_close_box}), form_.query_reasons);
}

TEST_F(FormTest, AModalShowWithoutADisplayGivesTheCancelAnswer) {
  form_.Show(vb_modal);
  EXPECT_EQ(2, form_.ButtonPushed);
  EXPECT_FALSE(form_.get_Visible());
  EXPECT_NE(std::string::npos, environment_.log().find("frmQuestion")) << environment_.log();
}

TEST_F(FormTest, AScriptedModalShowSetsTheFieldsAfterActivationAndPressesTheAnswer) {
  environment_.write_script({"form frmQuestion 1 txtValue=Pump"});
  std::string typed;
  // Replaces the constructor's handler to catch the text at the moment of the press.
  form_.cmdAnswer.Click = [&] {
    typed = form_.txtValue.get_Text();
    form_.ButtonPushed = 1;
    form_.Hide();
  };
  form_.Show(vb_modal);
  EXPECT_EQ(1, form_.ButtonPushed);
  EXPECT_EQ("Pump", typed);
  EXPECT_EQ(1, form_.activations);
}

TEST_F(FormTest, AScriptedPressThatLeavesTheFormOpenTakesTheNextLineElseTheCancelAnswer) {
  // Button 3 is no button of the form: nothing is pressed, the next line answers.
  environment_.write_script({"form frmQuestion 3", "form frmQuestion 1"});
  form_.Show(vb_modal);
  EXPECT_EQ(1, form_.ButtonPushed);
  environment_.write_script({"form frmQuestion 3"});
  form_.Show(vb_modal);
  EXPECT_EQ(2, form_.ButtonPushed);
  EXPECT_FALSE(form_.get_Visible());
}

TEST_F(FormTest, AModelessFormTakesOnlyAFormLineNamingIt) {
  // The msgbox line stands first, so the first Show finds no form line to take and stays open. The
  // msgbox call below uses that line up, and the second Show then gets its press.
  environment_.write_script({"msgbox 1", "form frmQuestion 1"});
  form_.Show();
  EXPECT_EQ(0, form_.ButtonPushed);
  EXPECT_TRUE(form_.get_Visible());
  EXPECT_EQ(1, com::prompt::msgbox("taken", com::prompt::ok_cancel));
  form_.Show();
  EXPECT_EQ(1, form_.ButtonPushed);
}

TEST_F(FormTest, UnloadAllUnloadsTheFormsOfOneModule) {
  // A second form of the same class shares the module name, so one call must unload both.
  Question other;
  form_.Load();
  other.Load();
  unload_all(form_.module());
  EXPECT_FALSE(form_.loaded());
  EXPECT_FALSE(other.loaded());
  unload_all("elsewhere");
}

}  // namespace
}  // namespace forms
