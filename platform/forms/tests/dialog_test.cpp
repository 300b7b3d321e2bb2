// Dialogs made from templates and property sheets, without a display: items by id, their
// notifications, and the sheet's pages, buttons and scripted answers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/dialog.h"
#include "forms/intrinsic.h"
#include "forms/property_sheet.h"
#include "no_display.h"

namespace forms {
namespace {

constexpr int32_t page_template = 9001;
constexpr int32_t other_template = 9002;

void register_templates() {
  // Each item gives its id, kind, text, left, top, width and height in dialog units, then optional
  // flags. The group starts on 13 and 15 split the four radios into 13 with 14 and 15 with 16.
  register_dialog_template(DialogTemplate{
      page_template,
      "Page",
      200,
      100,
      {
          {10, ItemKind::label, "Name:", 7, 9, 40, 8},
          {11, ItemKind::edit, "", 50, 7, 100, 12},
          {12, ItemKind::three_state, "Logged", 7, 24, 60, 10},
          {13, ItemKind::radio, "A", 7, 40, 30, 10, item_group_start},
          {14, ItemKind::radio, "B", 40, 40, 30, 10},
          {15, ItemKind::radio, "C", 7, 55, 30, 10, item_group_start},
          {16, ItemKind::radio, "D", 40, 55, 30, 10},
          {17, ItemKind::combo, "", 7, 70, 80, 60, item_sorted},
          {18, ItemKind::drop_down_list, "", 100, 70, 80, 60},
          {19, ItemKind::placeholder, "", 100, 20, 90, 30},
          {20, ItemKind::edit, "", 100, 7, 50, 12, item_disabled | item_read_only},
      }});
  register_dialog_template(DialogTemplate{other_template, "Other", 220, 120, {{30, ItemKind::edit, "", 7, 7, 80, 12}}});
}

// The notifications a dialog's items sent, as "id:code".
class Page : public PropertyPage {
 public:
  Page(PropertySheet &sheet, int32_t id) : PropertyPage(sheet, id) {}
  bool OnCmdMsg(int32_t id, int32_t code) override {
    notes.push_back(std::to_string(id) + ":" + std::to_string(code));
    return true;
  }
  void OnHotKey(int32_t id, int32_t, int32_t) override { notes.push_back("hotkey " + std::to_string(id)); }
  // Counts the calls, so that a test can tell whether a page was initialised more than once.
  bool OnInitDialog() override { return ++inits, true; }
  // Returning false keeps the sheet on this page.
  bool OnKillActive() override { return keep_active ? false : true; }
  void OnReset() override { notes.push_back("reset"); }
  std::vector<std::string> notes;
  int inits = 0;
  bool keep_active = false;
};

class Sheet final : public PropertySheet {
 public:
  Sheet() : PropertySheet("CTestSheet", "Test") {}
  // Notes the button and still hands it to the base class, whose handling ends the sheet.
  bool OnCommand(int32_t id) override {
    commands.push_back(id);
    return PropertySheet::OnCommand(id);
  }
  std::vector<int32_t> commands;
};

class DialogTest : public testing::NoDisplayTest {
 protected:
  // This hides the base fixture's function of the same name, so it must call it itself; the
  // templates are then registered once, before any dialog of the suite is made.
  static void SetUpTestSuite() {
    NoDisplayTest::SetUpTestSuite();
    register_templates();
  }
  // The sheet is declared first because the pages take it in their constructors. They become its
  // pages only through AddPage, so tests can also use them as plain dialogs.
  Sheet sheet_;
  Page first_{sheet_, page_template}, second_{sheet_, other_template};
};

TEST_F(DialogTest, ItemsAreControlsOfTheirKindNamedByIdAndPlacedInDialogUnits) {
  EXPECT_NE(nullptr, dynamic_cast<Label *>(first_.item(10)));
  EXPECT_NE(nullptr, dynamic_cast<TextBox *>(first_.item(11)));
  EXPECT_NE(nullptr, dynamic_cast<CheckBox *>(first_.item(12)));
  EXPECT_NE(nullptr, dynamic_cast<OptionButton *>(first_.item(13)));
  EXPECT_EQ(combo_dropdown_list, dynamic_cast<ComboBox *>(first_.item(18))->Style);
  EXPECT_EQ("11", first_.item(11)->Name());
  EXPECT_EQ(nullptr, first_.item(99));
  // 50 x 7 dialog units are 75 x 11 pixels of MS Sans Serif 8.
  EXPECT_EQ(75 * 15, first_.item(11)->get_Left());
  // A dialog unit is a quarter of 6 pixels across and an eighth of 13 down: 7 * 13 / 8 = 11.375,
  // cut to 11. Each pixel is 15 twips.
  EXPECT_EQ(11 * 15, first_.item(11)->get_Top());
  // 200 units are 300 pixels, or 4500 twips.
  EXPECT_EQ(200 * 6 / 4 * 15, first_.get_Width());
  EXPECT_FALSE(first_.item(19)->get_Visible());
  EXPECT_FALSE(first_.IsItemEnabled(20));
  EXPECT_TRUE(dynamic_cast<TextBox *>(first_.item(20))->Locked);
  EXPECT_EQ("Name:", first_.GetDlgItemText(10));
}

TEST_F(DialogTest, TextsSetByCodeNotifyButChecksAndSelectionsDoNot) {
  first_.SetDlgItemText(11, "PUMP");
  first_.CheckDlgButton(12, 2);
  first_.AddString(18, "ON");
  first_.SetCurSel(18, 0);
  first_.CheckRadioButton(13, 14, 14);
  // Setting the edit's text sent code 768; the check box, the list selection and the radio stayed
  // silent. This is compared before item 11 is written again below.
  EXPECT_EQ((std::vector<std::string>{"11:768"}), first_.notes);
  EXPECT_EQ(2, first_.IsDlgButtonChecked(12));
  EXPECT_EQ("ON", first_.GetDlgItemText(18));
  first_.LimitText(11, 3);
  first_.SetDlgItemText(11, "PUMPS");
  // The limit cuts texts set by code as well as typed ones.
  EXPECT_EQ("PUM", first_.GetDlgItemText(11));
}

TEST_F(DialogTest, TheUsersClicksCycleAThreeStateBoxAndARadioClearsOnlyItsGroup) {
  auto *box = dynamic_cast<CheckBox *>(first_.item(12));
  std::vector<int16_t> states;
  for (int i = 0; i < 4; ++i) box->user_click(), states.push_back(first_.IsDlgButtonChecked(12));
  // The clicks run from unchecked through checked (1) and the third state (2) back to 0, then
  // start over.
  EXPECT_EQ((std::vector<int16_t>{1, 2, 0, 1}), states);
  first_.item(13)->user_click();
  first_.item(15)->user_click();
  // Clicking 14 last clears 13, its partner, but leaves 15 in the other group set.
  first_.item(14)->user_click();
  EXPECT_EQ(0, first_.IsDlgButtonChecked(13));
  EXPECT_EQ(1, first_.IsDlgButtonChecked(14));
  EXPECT_EQ(1, first_.IsDlgButtonChecked(15));
  EXPECT_EQ((std::vector<int32_t>{13, 14}), first_.RadioGroup(14));
  // Each click sends one code 0 from the clicked item; 13 sends nothing when 14 clears it.
  EXPECT_EQ((std::vector<std::string>{"12:0", "12:0", "12:0", "12:0", "13:0", "15:0", "14:0"}), first_.notes);
}

TEST_F(DialogTest, ListsKeepNumericAndTextItemDataAndFindPrefixesInAnyCase) {
  // The combo is sorted, so AddString returns the place the text got: BOTH goes in before TIMED,
  // then NONE between them, giving BOTH, NONE, TIMED.
  EXPECT_EQ(0, first_.AddString(17, "TIMED"));
  EXPECT_EQ(0, first_.AddString(17, "BOTH"));
  EXPECT_EQ(1, first_.AddString(17, "NONE"));
  first_.SetItemData(17, 2, 7);
  first_.SetItemDataText(17, 1, "N");
  EXPECT_EQ("TIMED", first_.GetLBText(17, 2));
  EXPECT_EQ(7, first_.GetItemData(17, 2));
  EXPECT_EQ("N", first_.GetItemDataText(17, 1));
  // An entry without text data reads as empty.
  EXPECT_EQ("", first_.GetItemDataText(17, 0));
  EXPECT_EQ(1, first_.FindStringPrefix(17, -1, "no"));
  // The search begins after the given index and wraps: from 2, the last entry, it comes round to
  // BOTH at 0. An index of -1 searches from the top.
  EXPECT_EQ(0, first_.FindStringPrefix(17, 2, "b"));
  EXPECT_EQ(-1, first_.FindStringPrefix(17, -1, "X"));
  dynamic_cast<ComboBox *>(first_.item(17))->user_choose(1);
  dynamic_cast<ComboBox *>(first_.item(17))->user_type("TI");
  // Choosing sends code 1 and typing code 5; filling the list and setting its data sent nothing.
  EXPECT_EQ((std::vector<std::string>{"17:1", "17:5"}), first_.notes);
  // This value belongs to the item itself, not to an entry of a list.
  first_.SetItemUserData(11, 42);
  EXPECT_EQ(42, first_.GetItemUserData(11));
}

TEST_F(DialogTest, AHotKeyReachesTheDialogOnlyWhileTheFocusIsInsideIt) {
  first_.RegisterHotKey(77, hot_key_control, 'T');
  // No item has the focus yet, so the right keys are not taken.
  EXPECT_FALSE(first_.user_hot_key(hot_key_control, 'T'));
  first_.item(11)->SetFocus();
  EXPECT_EQ(11, first_.FocusedItem());
  // The modifiers must match too: Alt+T is not the registered Ctrl+T.
  EXPECT_FALSE(first_.user_hot_key(hot_key_alt, 'T'));
  EXPECT_TRUE(first_.user_hot_key(hot_key_control, 'T'));
  EXPECT_EQ((std::vector<std::string>{"hotkey 77"}), first_.notes);
}

TEST_F(DialogTest, PagesAreMadeAtTheirFirstShowingAndAPageMayRefuseToBeLeft) {
  sheet_.AddPage(first_);
  sheet_.AddPage(second_);
  EXPECT_EQ(2, sheet_.GetPageCount());
  EXPECT_TRUE(sheet_.SetActivePage(0));
  EXPECT_TRUE(sheet_.SetActivePage(1));
  EXPECT_TRUE(sheet_.SetActivePage(0));
  // Returning to the first page did not initialise it again.
  EXPECT_EQ(1, first_.inits);
  EXPECT_EQ(1, second_.inits);
  first_.keep_active = true;
  EXPECT_FALSE(sheet_.SetActivePage(1));
  // The refused switch leaves the old page active.
  EXPECT_EQ(&first_, sheet_.GetActivePage());
  first_.keep_active = false;
  sheet_.RemovePage(second_);
  EXPECT_EQ(-1, sheet_.GetPageIndex(second_));
  // The tab shows the title from the page's template, and the removed page's tab is gone.
  EXPECT_EQ((std::vector<std::string>{"Page"}), sheet_.tab_strip().tabs());
}

TEST_F(DialogTest, AScriptedAnswerActsOnThePagesAsTheUserAndPressesOnlyUsableButtons) {
  sheet_.AddPage(first_);
  sheet_.AddPage(second_);
  // Setting the title after AddPage still reaches the tab, as the logged "Page|Second" shows.
  second_.set_title("Second");
  // Each line answers one prompt: the button's id, then values written as template id, dot, item
  // id. The first line fills item 30 of the second page, but its button cannot be pressed, so the
  // sheet stays open and takes the second line.
  environment_.write_script({"form CTestSheet 12321 9002.30=LEVEL", "form CTestSheet 0"});
  EXPECT_EQ(0, sheet_.DoModal());
  EXPECT_EQ(1, sheet_.GetActiveIndex());
  EXPECT_EQ("LEVEL", second_.GetDlgItemText(30));
  // The scripted text notifies as typing would, and the cancelling then resets the page.
  EXPECT_EQ((std::vector<std::string>{"30:768", "reset"}), second_.notes);
  // Apply was disabled: only the close box's Cancel reached the sheet, which reset the page.
  EXPECT_EQ((std::vector<int32_t>{id_cancel}), sheet_.commands);
  std::string log = environment_.log();
  // The log describes the sheet as it stood before the answer: the first tab active and its items
  // still unset.
  EXPECT_NE(std::string::npos, log.find("form CTestSheet title=\"Test\" tabs=\"Page|Second\" tab=\"0\" 9001.11=\"\" "
                                        "9001.12=\"0\" 9001.13=\"0\""))
      << log;
  // The next prompt shows tab 1, because the first answer had moved to the second page.
  EXPECT_NE(std::string::npos, log.find("tab=\"1\"")) << log;
}

TEST_F(DialogTest, OkEndsTheSheetWithOne) {
  sheet_.AddPage(first_);
  environment_.write_script({"form CTestSheet 1"});
  // The script's 1 presses OK, and DoModal returns 1, where the cancelled sheet above returned 0.
  EXPECT_EQ(1, sheet_.DoModal());
  EXPECT_EQ((std::vector<int32_t>{id_ok}), sheet_.commands);
}

}  // namespace
}  // namespace forms
