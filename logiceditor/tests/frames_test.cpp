// The editor's texts, its two frames and its About box, driven through their plain classes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CAboutDlg.h"
#include "CMLIPFrame.h"
#include "CMLSAFrame.h"
#include "com/testing/com_environment.h"
#include "exprit_strings.h"
#include "frame_toolbars.h"

namespace exprit {
namespace {

// Pins the texts character for character, spelling and line ends included, so a corrected text
// fails here. An unknown number such as 1 gives an empty text, and 57344 has a prompt but no tool
// tip.
TEST(ExpritStrings, TextsWithLineEndsAndTyposReadBackAsTheyAre) {
  const std::vector<std::pair<int32_t, std::string>> texts = {
      {61459, "\r\n#Name:\r\n#Date:\r\n#Function:\r\n#Trigger:"},
      {61460, "# Add your code here\r\n"},
      {62072, "They document is not a valide prg file.\nDo you still want to exit?"},
      {61463, "The tag name is not valid.  Tag names cannont contain spaces."},
      {61452, " - Shared Domain"},
      {128, "Math and Logic\n\nMath and Logic\nMath and Logic (*.prg)\n.prg\nQuorvane.MathAndLogic\nMath and Logic Document"},
  };
  for (const auto &[id, text] : texts) EXPECT_EQ(text, ExpritString(id)) << id;
  EXPECT_EQ("", ExpritString(1));
  EXPECT_EQ("Create a new document", CommandPrompt(commands::file_new));
  EXPECT_EQ("New", CommandToolTip(commands::file_new));
  EXPECT_EQ("Exprit", CommandPrompt(57344));
  EXPECT_EQ("", CommandToolTip(57344));
}

// Line and column come in counted from zero and are shown counted from one: (2, 4) reads "Ln 3,
// Col 5".
TEST(ExpritStrings, TheCaretPositionCountsFromOne) {
  EXPECT_EQ("   Ln 3, Col 5", CaretPositionText(2, 4));
  EXPECT_EQ("   Ln 1, Col 1", CaretPositionText(0, 0));
}

// Runs the frames on Qt's offscreen platform, so no display is needed.
class Frames : public com::testing::ComTest {
 protected:
  void SetUp() override {
    ComTest::SetUp();
    // The last argument 0 keeps a platform that is already set in the environment.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
  }
  // Loads the frame and lists its buttons from 1 to button_count, with "|" for a separator, so
  // that a whole toolbar compares as one list.
  static std::vector<std::string> tool_tips(CMLFrame &frame) {
    std::vector<std::string> tips;
    frame.Load();
    for (int32_t index = 1; index <= frame.toolbar().button_count(); ++index) {
      forms::Button &button = frame.toolbar().Buttons(index);
      tips.push_back(button.Style == forms::tbr_separator ? "|" : button.ToolTipText);
    }
    return tips;
  }
};

// The order matters beyond this test, as the tests below pick buttons by position: 3 is Save and 4
// a separator in the stand-alone frame, 11 is Insert Procedure in the plug-in frame.
TEST_F(Frames, EachFrameHasItsToolbar) {
  CMLSAFrame stand_alone;
  EXPECT_EQ((std::vector<std::string>{"New", "Open", "Save", "|", "Cut", "Copy", "Paste", "|", "Print", "About",
                                      "Help"}),
            tool_tips(stand_alone));
  CMLIPFrame plug_in;
  EXPECT_EQ((std::vector<std::string>{"Save",     "Print",       "|",          "Cut",        "Copy",
                                      "Paste",    "|",           "Undo",       "Redo",       "|",
                                      "Insert Procedure", "|",   "Find",       "Find Next",  "|",
                                      "Validate", "First Error", "Next Error", "Clear All Marks", "|",
                                      "Select Font", "|",        "About"}),
            tool_tips(plug_in));
}

// The stand-alone frame takes a title alone and names the program; the plug-in frame also takes
// the domain, 0 for shared and 1 for user.
TEST_F(Frames, CaptionsNameTheDocumentAndTheProgramOrTheDomain) {
  CMLSAFrame stand_alone;
  stand_alone.SetDocumentTitle("pump.prg");
  EXPECT_EQ("pump.prg - Math and Logic", stand_alone.get_Caption());
  CMLIPFrame plug_in;
  plug_in.SetDocumentTitle("pump.prg", 0);
  EXPECT_EQ("pump.prg - Shared Domain", plug_in.get_Caption());
  plug_in.SetDocumentTitle("pump.prg", 1);
  EXPECT_EQ("pump.prg - User Domain", plug_in.get_Caption());
}

TEST_F(Frames, AButtonRunsItsCommandWhileTheCommandIsAvailable) {
  CMLSAFrame frame;
  std::vector<int32_t> run;
  bool save_available = false;
  frame.on_command = [&](int32_t command) { run.push_back(command); };
  // Captures save_available by reference, so the change further down reaches the frame without
  // setting the handler again.
  frame.command_enabled = [&](int32_t command) { return command == commands::file_save && save_available; };
  frame.Load();
  frame.toolbar().user_click_button(3);
  // Save was unavailable when the frame loaded, so the click reached no handler.
  EXPECT_TRUE(run.empty());
  save_available = true;
  // An idle pass comes between the change and the next click, to let the frame ask again which
  // commands are available.
  frame.idle();
  frame.toolbar().user_click_button(3);
  frame.toolbar().user_click_button(4);  // a separator
  EXPECT_EQ(std::vector<int32_t>{commands::file_save}, run);
  // Button 1 is New, which the handler refuses throughout, as it answers true for file_save alone.
  EXPECT_FALSE(frame.toolbar().Buttons(1).Enabled);
}

TEST_F(Frames, TheMessagePaneShowsThePromptOfTheButtonUnderThePointer) {
  CMLIPFrame frame;
  frame.Load();
  EXPECT_EQ("Ready", frame.pane_text(CMLFrame::message_pane));
  frame.toolbar().user_hover_button(11);
  EXPECT_EQ("Insert a new procedure", frame.pane_text(CMLFrame::message_pane));
  // Index 0 stands for no button under the pointer, which brings "Ready" back.
  frame.toolbar().user_hover_button(0);
  EXPECT_EQ("Ready", frame.pane_text(CMLFrame::message_pane));
}

TEST_F(Frames, AtIdleTheCaretOfTheActiveViewGoesIntoPaneOne) {
  CMLSAFrame frame;
  frame.Load();
  frame.idle();
  // No active_caret is set yet, so there is no position to show and the pane stays empty.
  EXPECT_EQ("", frame.pane_text(CMLFrame::caret_pane));
  frame.active_caret = [] { return CaretPosition{2, 4}; };
  // The new caret source is asked at idle, so the pane is checked after another pass.
  frame.idle();
  EXPECT_EQ("   Ln 3, Col 5", frame.pane_text(CMLFrame::caret_pane));
}

TEST_F(Frames, TheAboutBoxShowsBothDirectories) {
  CAboutDlg about("/opt/qorv", "/data/plant app");
  about.Load();
  EXPECT_EQ("About Exprit", about.get_Caption());
  EXPECT_EQ("Exprit Version 7.0", about.lblVersion.get_Caption());
  EXPECT_EQ("Qorv:", about.lblQorv.get_Caption());
  EXPECT_EQ("Qvapp", about.lblQvapp.get_Caption());
  EXPECT_EQ("/opt/qorv", about.txtQorv.get_Caption());
  EXPECT_EQ("/data/plant app", about.txtQvapp.get_Caption());
  EXPECT_EQ("OK", about.cmdOK.get_Caption());
  // Written before Show, since the modal box takes its answer from the script and the test could
  // not go on without one.
  environment_.write_script({"form CAboutDlg 1"});
  about.Show(forms::vb_modal);
  EXPECT_FALSE(about.get_Visible());
}

}  // namespace
}  // namespace exprit
