// The tag attribute dialog and the import prompt without a display: the differences in the
// grid, the rule boxes with their bits and dependencies, activation, expanding, the column
// widths, the answers, scripted ones and the close box.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "com/variant.h"
#include "dialogs/frmImport.h"
#include "dialogs/frmTagAttributes.h"
#include "no_display.h"

namespace templatelib {
namespace {

// Each test has a dialog of its own, not the thread's, so boxes and answers do not carry over from
// one test to the next.
class TagAttributesForm : public forms::testing::NoDisplayTest {
 protected:
  // Answered by the next line of the test's script, as the record writes show it.
  void answer() { form.ShowModal(); }
  // Row 0, the headings, is part of the result, so a grid without differences gives one row.
  std::vector<std::string> grid_rows() const {
    std::vector<std::string> rows;
    for (int32_t row = 0; row < form.flxGrid.get_Rows(); ++row) {
      rows.push_back(form.flxGrid.TextMatrix(row, 0) + "|" + form.flxGrid.TextMatrix(row, 1) + "|" +
                     form.flxGrid.TextMatrix(row, 2));
    }
    return rows;
  }
  int32_t rules() const { return com::CLng(form.get_AttributeModRules()); }

  frmTagAttributes form;
};

TEST_F(TagAttributesForm, EachDifferenceIsARowOfNameExistingAndProposedValue) {
  // Covers a full pair, an empty proposed value, a value without "<>", which counts as existing,
  // and escaped "," and "=", which are decoded without splitting the item.
  form.SetTagDefinition("T1", "TAGTYPE=5<>10,TAGDESCR=5<>,TAGDIM=5,TAGDEF=a%2Cb<>c%3Dd");
  EXPECT_EQ((std::vector<std::string>{"Attribute|Existing|New", "TAGTYPE|5|10", "TAGDESCR|5|", "TAGDIM|5|",
                                      "TAGDEF|a,b|c=d"}),
            grid_rows());
  EXPECT_EQ("Tag  T1  differs from the existing tag definition:", form.Label1.get_Caption());
  // One difference after four: the rows left from the first tag have to go.
  form.SetTagDefinition("T2", "TAGTYPE=1<>2");
  EXPECT_EQ((std::vector<std::string>{"Attribute|Existing|New", "TAGTYPE|1|2"}), grid_rows());
}

TEST_F(TagAttributesForm, TheRuleBoxesStartAsDesignedAndDependentOnesFollowTheirMainBox) {
  // One line for each call of answer(); the clicks in between act on the hidden but still loaded
  // form.
  environment_.write_script({"form frmTagAttributes 2", "form frmTagAttributes 1"});
  answer();
  EXPECT_EQ(1495, rules());
  EXPECT_FALSE(form.expanded());
  EXPECT_FALSE(form.Frame1.get_Visible());
  EXPECT_FALSE(form.chkRule[0].get_Enabled());

  form.cmdExpand.user_click();
  EXPECT_TRUE(form.Frame1.get_Visible());
  EXPECT_TRUE(form.chkRule[0].get_Enabled());
  struct Dependent {
    int main, dependent, bit;
  } dependents[] = {{2, 10, 8}, {3, 4, 32}, {7, 8, 512}, {9, 11, 2048}};
  for (const Dependent &d : dependents) {
    EXPECT_TRUE(form.chkRule[d.dependent].get_Enabled()) << d.dependent;
    form.chkRule[d.dependent].user_click();
    EXPECT_EQ(1495 + d.bit, rules()) << d.dependent;
    form.chkRule[d.main].user_click();
    // Disabled with its mark kept, it still counts.
    EXPECT_FALSE(form.chkRule[d.dependent].get_Enabled()) << d.dependent;
    EXPECT_EQ(forms::vb_checked, form.chkRule[d.dependent].get_Value()) << d.dependent;
    // In each of these pairs the main box's bit is half the dependent one's. For boxes 2 and 10
    // that is 1495 + 8 - 4 = 1499.
    EXPECT_EQ(1495 + d.bit - (d.bit / 2), rules()) << d.dependent;
    // Puts both boxes back for the next pair, the main box first, since its click enables the
    // dependent one again.
    form.chkRule[d.main].user_click();
    form.chkRule[d.dependent].user_click();
  }
  // Leaves a rule changed and the form expanded, so that the next showing has something to reset.
  form.chkRule[0].user_click();
  EXPECT_EQ(1494, rules());

  // Each showing starts collapsed, with every box as designed.
  answer();
  ASSERT_EQ(1, com::CLng(form.get_ButtonPushed()));
  EXPECT_FALSE(form.expanded());
  EXPECT_EQ(1495, rules());
}

TEST_F(TagAttributesForm, ExpandingSetsTheHeightAndTurnsTheArrowsAndResizingTheColumns) {
  environment_.write_script({"form frmTagAttributes 1"});
  // The showing is needed first: activation sets the collapsed height, which differs from the
  // design's.
  answer();
  EXPECT_EQ(3360, form.get_Height());
  EXPECT_EQ(">>", form.cmdExpand.get_Caption());
  form.cmdExpand.user_click();
  EXPECT_EQ(7650, form.get_Height());
  EXPECT_EQ("<<", form.cmdExpand.get_Caption());
  form.cmdExpand.user_click();
  EXPECT_EQ(3360, form.get_Height());
  EXPECT_EQ(">>", form.cmdExpand.get_Caption());
  // The widths are set in Form_Resize, so this also needs a resize after the load has made the
  // three columns.
  for (int32_t col = 0; col < 3; ++col) EXPECT_EQ(1915, form.flxGrid.get_ColWidth(col)) << col;
  EXPECT_EQ("Tag Definition Error", form.get_Caption());
}

TEST_F(TagAttributesForm, ApplyToAllIsCheckedOnlyForTrue) {
  // A 1 is not True here, as True converts to -1.
  form.put_ApplyToAll(com::Variant(1));
  EXPECT_FALSE(form.get_ApplyToAll());
  form.put_ApplyToAll(com::Variant(true));
  EXPECT_TRUE(form.get_ApplyToAll());
  form.put_ApplyToAll(com::Variant(false));
  EXPECT_FALSE(form.get_ApplyToAll());
}

TEST_F(TagAttributesForm, AScriptedAnswerSetsTheBoxesAfterActivationAndPressesItsButton) {
  environment_.write_script({"form frmTagAttributes 2 chkApplyAll=1 chkRule(2)=0"});
  answer();
  EXPECT_EQ(2, com::CLng(form.get_ButtonPushed()));
  EXPECT_TRUE(form.get_ApplyToAll());
  // Dimension's bit is gone, 1495 - 4 = 1491. Boxes set before the activation would have been
  // reset to 1495.
  EXPECT_EQ(1491, rules());
  EXPECT_FALSE(form.get_Visible());
  EXPECT_NE(std::string::npos, environment_.log().find("form frmTagAttributes"));
}

TEST_F(TagAttributesForm, TheCloseBoxAndNoAnswerAreCancelAndTheDialogIsKept) {
  // Change comes first, so that a Cancel after it cannot be the initial value of the answer.
  environment_.write_script({"form frmTagAttributes 2", "form frmTagAttributes 0", "form frmTagAttributes 1"});
  answer();
  ASSERT_EQ(2, com::CLng(form.get_ButtonPushed()));
  answer();  // the close box
  EXPECT_EQ(0, com::CLng(form.get_ButtonPushed()));
  // Form_QueryUnload cancels the unload and hides the form instead.
  EXPECT_TRUE(form.loaded());
  EXPECT_FALSE(form.get_Visible());

  // Keep replaces the 0 of the close box, so the last 0 has to come from the showing without an
  // answer.
  answer();
  ASSERT_EQ(1, com::CLng(form.get_ButtonPushed()));
  answer();  // no line left, and no display
  EXPECT_EQ(0, com::CLng(form.get_ButtonPushed()));
  EXPECT_TRUE(form.loaded());
}

TEST_F(TagAttributesForm, TheTabOrderIsTheDesigns) {
  // Loading is enough, since the design sets the tab order without a showing.
  form.Load();
  std::vector<std::string> order;
  for (forms::Control *control : form.tab_order()) {
    // A control outside a control array has a negative index and is listed by its name alone.
    order.push_back(control->Name() + (control->Index() >= 0 ? std::to_string(control->Index()) : ""));
  }
  EXPECT_EQ((std::vector<std::string>{"cmdNavigation2", "cmdNavigation0", "Label1", "flxGrid", "cmdNavigation1",
                                      "chkApplyAll", "cmdNavigation3", "Frame1", "chkRule0", "chkRule1", "chkRule2",
                                      "chkRule3", "chkRule4", "chkRule5", "chkRule6", "chkRule7", "chkRule8",
                                      "chkRule9", "chkRule10", "chkRule11"}),
            order);
  // Box 10 stands one step below its main box 2 and is indented, although the tab order places it
  // by index.
  EXPECT_EQ(form.chkRule[2].get_Top() + 300, form.chkRule[10].get_Top());
  EXPECT_EQ(form.chkRule[2].get_Left() + 240, form.chkRule[10].get_Left());
}

class ImportPrompt : public forms::testing::NoDisplayTest {
 protected:
  frmImport form;
};

TEST_F(ImportPrompt, EachButtonAnswersItsIndexAndTheCloseBoxNo) {
  form.SetDescription("Import Pump?");
  EXPECT_EQ("Import Pump?", form.Label1.get_Caption());
  EXPECT_EQ("Yes to All", form.cmdYesToAll.get_Caption());
  // The buttons answer on a form that is loaded but not shown.
  form.cmdYes.user_click();
  EXPECT_EQ(1, form.get_ButtonPressed());
  form.cmdNo.user_click();
  EXPECT_EQ(0, form.get_ButtonPressed());
  struct Case {
    const char *line;
    int16_t pressed;
    bool loaded;
  } cases[] = {{"form frmImport 2", 2, true}, {"form frmImport 1", 1, true}, {"form frmImport 0", 0, false}};
  environment_.write_script({cases[0].line, cases[1].line, cases[2].line});
  for (const Case &c : cases) {
    form.Show(forms::vb_modal);
    EXPECT_EQ(c.pressed, form.get_ButtonPressed()) << c.line;
    EXPECT_EQ(c.loaded, form.loaded()) << c.line;
    EXPECT_FALSE(form.get_Visible()) << c.line;
  }
}

}  // namespace
}  // namespace templatelib
