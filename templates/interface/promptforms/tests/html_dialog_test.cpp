// The prompt dialog's logic over a stand-in of its HTML form control: the initial values, the
// answers, their check, the buttons and the size of the window around the page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "com/basic.h"
#include "com/object.h"
#include "com/testing/com_environment.h"
#include "prompt_surfaces.h"

namespace templatelib {
namespace {

using testing::DialogPage;
using testing::shown;
using testing::variables;

// Refuses the answer "x" with the message "is not valid" and keeps every answer it checks.
class RefusingPresentation final : public com::Object<RefusingPresentation, qv::ITemplatePresentation> {
 public:
  // Every look at a variable makes a new presentation, so the record of checks lives in the test's
  // vector, which must outlive them all.
  explicit RefusingPresentation(std::vector<std::string> &checked) : checked_(checked) {}
  // Kind 0 is not a check box, so answers reach the check exactly as the page gave them.
  int32_t get_Kind() override { return 0; }
  void put_Kind(int32_t) override {}
  std::string get_PromptText() override { return ""; }
  void put_PromptText(const std::string &) override {}
  std::string get_ListText() override { return ""; }
  void put_ListText(const std::string &) override {}
  std::string get_ListSeparator() override { return ","; }
  std::string get_Value() override { return ""; }
  void put_Value(const std::string &) override {}
  bool CheckAnswer(const std::string &answer, std::string &message) override {
    checked_.push_back(answer);
    message = answer == "x" ? "is not valid" : "";
    return answer != "x";
  }
  std::string get_TextForm() override { return ""; }
  // The column's text is ignored, which lets the test pass variables with empty settings.
  void SetFromText(const std::string &) override {}

 private:
  std::vector<std::string> &checked_;
};

class HTMLDialogLogic : public com::testing::ComTest {
 protected:
  std::string answer(int32_t column) const { return com::CStr(dialog_.get_AnswerArray().array().get({2, column})); }

  // The page is declared before the dialog because the dialog is constructed on it and keeps a
  // reference to it.
  DialogPage page_;
  HTMLDialog dialog_{page_};
};

// Each case loads the page, compares what was written, then puts another text in the element as a
// user would and compares the answer after OK. The label returned keeps the spelling of the list:
// the value "ON" comes back as "on". A box with one label answers that label whether checked or
// not, and one without labels answers "False".
TEST_F(HTMLDialogLogic, InitialValuesAndAnswersFollowThePresentationsKind) {
  struct Case {
    const char *what;
    objects::PresentationSettings presentation;
    std::vector<std::string> writes;
    const char *element, *answer;
  } cases[] = {
      {"two labels, value the second", shown(3, "off;on", "ON"), {"AOHTML_V=True"}, "TRUE", "on"},
      {"two labels, checked in lower case", shown(3, "off;on", "ON"), {"AOHTML_V=True"}, "true", "on"},
      {"two labels, unchecked", shown(3, "off;on", "ON"), {"AOHTML_V=True"}, "FALSE", "off"},
      {"two labels, value the first", shown(3, "off;on", "off"), {"AOHTML_V=False"}, "", "off"},
      {"one label, checked", shown(3, "on", "x"), {"AOHTML_V=False"}, "TRUE", "on"},
      {"one label, unchecked", shown(3, "on", "x"), {"AOHTML_V=False"}, "FALSE", "on"},
      {"no label", shown(3, "", "x"), {"AOHTML_V=False"}, "TRUE", "False"},
      {"no value", shown(3, "off;on", ""), {}, "TRUE", "on"},
      {"text", shown(0, "", "T1"), {"AOHTML_V=T1"}, "T9", "T9"},
      {"text without a value", shown(0, "", ""), {}, "", ""},
  };
  for (const Case &c : cases) {
    // All cases share one page and one dialog, so the writes of the previous case have to go; the
    // answer array needs no reset, as OK replaces it.
    page_.writes.clear();
    dialog_.put_FieldArray(variables({{"V", c.presentation}}));
    dialog_.PageLoaded();
    EXPECT_EQ(page_.writes, c.writes) << c.what;
    // Set only after the load, so it stands for the state at OK and not for the initial value.
    page_.reads["AOHTML_V"] = c.element;
    EXPECT_TRUE(dialog_.OK()) << c.what;
    EXPECT_EQ(answer(1), c.answer) << c.what;
    EXPECT_EQ(com::CStr(dialog_.get_AnswerArray().array().get({1, 1})), "V") << c.what;
  }
}

// Shows the order within OK: all three answers are read first, then checked from column 1 until
// one is refused.
TEST_F(HTMLDialogLogic, TheFirstRefusedAnswerIsShownAndKeepsTheDialogOpen) {
  std::vector<std::string> checked;
  // The factory fills the checked list by reference, and it must be in place before OK asks for
  // presentations.
  dialog_.set_presentations([&] { return com::make<RefusingPresentation>(checked); });
  dialog_.put_FieldArray(variables({{"Tag", {}}, {"Size", {}}, {"Mode", {}}}));
  page_.reads = {{"AOHTML_Tag", "T1"}, {"AOHTML_Size", "x"}, {"AOHTML_Mode", "auto"}};
  // One message box is expected, so the script holds one answer.
  environment_.write_script({"msgbox 1"});
  EXPECT_FALSE(dialog_.OK());
  EXPECT_EQ(dialog_.get_ButtonPushed(), 1);
  // Mode is missing because the refusal of "x" ended the check.
  EXPECT_EQ(checked, (std::vector<std::string>{"T1", "x"}));
  const std::string log = environment_.log();
  // The text is the name, the presentation's message and the answer in brackets; style 48 is the
  // exclamation icon with an OK button alone.
  EXPECT_NE(log.find("msgbox \"Size is not valid (x)\" style=48 title=\""), std::string::npos) << log;
  // The search starts one character past the first hit, so it would find a second message box.
  EXPECT_EQ(log.find("msgbox", log.find("msgbox") + 1), std::string::npos) << log;

  EXPECT_TRUE(dialog_.Cancel());
  EXPECT_EQ(dialog_.get_ButtonPushed(), 0);
  EXPECT_EQ(answer(2), "x");
  // Mode was never checked, yet its answer is stored, since reading is complete before checking
  // begins.
  EXPECT_EQ(answer(3), "auto");
}

// Follows the answer array from its first form, one dimension with a single empty element, to the
// form an OK gives it even when nothing was asked.
TEST_F(HTMLDialogLogic, WithoutVariablesOkAnswersAnEmptyArrayAndTheCloseBoxCancels) {
  EXPECT_EQ(dialog_.get_ButtonPushed(), 0);
  // This refers into the dialog's own array, which OK replaces, so it may be read only until then.
  const com::Array &before = dialog_.get_AnswerArray().array();
  ASSERT_EQ(before.dimensions(), 1);
  EXPECT_EQ(before.ubound(1), 0);
  EXPECT_TRUE(before.get({0}).is_empty());

  dialog_.put_FieldArray(variables({}));
  dialog_.PageLoaded();
  EXPECT_TRUE(page_.writes.empty());
  EXPECT_TRUE(dialog_.OK());
  const com::Array &after = dialog_.get_AnswerArray().array();
  ASSERT_EQ(after.dimensions(), 2);
  EXPECT_EQ(after.ubound(1), 2);
  // With no variables only the unused column 0 exists, and a loop from 1 to the upper bound does
  // nothing.
  EXPECT_EQ(after.ubound(2), 0);
  EXPECT_EQ(dialog_.get_ButtonPushed(), 1);
  EXPECT_TRUE(dialog_.CloseBox());
  EXPECT_EQ(dialog_.get_ButtonPushed(), 0);
}

TEST_F(HTMLDialogLogic, ThePageIsAtLeast7000TwipsAndTheButtonsSitBelowIt) {
  // At 15 twips a pixel this content would be 3000 by 2250, below the minimum both ways.
  page_.content = {200, 150};
  dialog_.SizeToContent();
  ASSERT_TRUE(page_.placed);
  const DialogLayout &small = *page_.placed;
  EXPECT_EQ((std::vector<int32_t>{small.page.left, small.page.top, small.page.width, small.page.height}),
            (std::vector<int32_t>{0, 0, 7000, 7000}));
  // Cancel ends flush with the page, 7000 - 975 = 6025, and starts one margin below it, 7000 + 100
  // = 7100.
  EXPECT_EQ((std::vector<int32_t>{small.cancel.left, small.cancel.top}), (std::vector<int32_t>{6025, 7100}));
  // OK stands one button and one margin further left: 6025 - 975 - 100 = 4950.
  EXPECT_EQ((std::vector<int32_t>{small.ok.left, small.ok.top}), (std::vector<int32_t>{4950, 7100}));
  EXPECT_EQ(small.window.width, 7000 + testing::frame.width);
  EXPECT_EQ(small.window.height, 7475 + testing::frame.height);

  // A page wider than the screen is cut to the screen less 100 pixels.
  page_.screen = {1920, 1080, 15, 15};
  page_.content = {3000, 600};
  dialog_.SizeToContent();
  // The width is cut to 1920 - 100 = 1820 pixels, or 27300 twips. The height of 600 pixels fits
  // the screen and gives 9000.
  EXPECT_EQ(page_.placed->page.width, 27300);
  EXPECT_EQ(page_.placed->page.height, 9000);
  EXPECT_EQ(page_.placed->window.width, 27300 + testing::frame.width);
}

}  // namespace
}  // namespace templatelib
