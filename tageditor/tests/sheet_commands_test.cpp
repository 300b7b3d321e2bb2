// The sheet run modally, answered by the prompt script as a user would: its title and buttons,
// and what OK, Apply, Close, the close box and Delete ask of the active page.
#include <gtest/gtest.h>

#include "sheet_fixture.h"
#include "test_pages.h"

namespace tageditor {
namespace {

using testing::journal;

// The base fixture has already opened the editor session when the test pages are installed, and
// the editor's own pages come back before that session closes. Installing them also empties the
// journal, so no calls carry over from an earlier test.
class SheetCommands : public testing::SheetFixture {
 protected:
  SheetCommands() { testing::use_test_pages(); }
  ~SheetCommands() override { testing::use_own_pages(); }

  std::vector<std::string> calls() const { return journal().calls; }
};

TEST_F(SheetCommands, TheTitleNamesTheApplicationAndTheButtonsStandInOneRowAtTheLeft) {
  environment_.write_script({"form CTagSheet 2"});
  auto sheet = bound("MOTOR");
  EXPECT_EQ(0, sheet->DoModal());
  EXPECT_EQ("Quorvane TagEditor - " + app(), sheet->GetTitle());
  EXPECT_EQ("&Ok", sheet->button(forms::id_ok)->get_Caption());
  EXPECT_EQ("&Close", sheet->button(forms::id_cancel)->get_Caption());
  EXPECT_EQ("&Apply", sheet->button(forms::id_apply_now)->get_Caption());
  EXPECT_FALSE(journal().help_visible);
  // The test page fills this list on idle turns inside DoModal, in the order OK, Close, Apply, so
  // it can be read once the modal run is over.
  const std::vector<std::string> &buttons = journal().buttons;
  ASSERT_EQ(3u, buttons.size());
  int32_t left = 0, top = 0, width = 0, height = 0;
  int32_t client_height = journal().client_height;
  EXPECT_GT(client_height, 100);
  // With width 75 and gap 5 the left edges run 5, 5 + 75 + 5 = 85 and 85 + 75 + 5 = 165.
  int32_t expected_left = 5;
  for (const std::string &button : buttons) {
    // A text with fewer than four numbers would leave the previous button's values in these
    // variables, so the test stops here.
    ASSERT_EQ(4, std::sscanf(button.c_str(), "%d,%d,%d,%d", &left, &top, &width, &height)) << button;
    EXPECT_EQ(expected_left, left) << button;
    EXPECT_EQ(client_height - 30, top) << button;
    EXPECT_EQ(75, width);
    EXPECT_EQ(23, height);
    expected_left += width + 5;
  }
  EXPECT_NE(std::string::npos, environment_.log().find("title=\"Quorvane TagEditor - " + app() + "\""));
}

TEST_F(SheetCommands, OkWithAFailingSaveKeepsTheSheetOpenAndCloseResetsThePageAndEndsWithZero) {
  // TestPage::SaveRecord returns this flag, and true means the save failed. OK then leaves the
  // sheet open, and the script's second entry is needed to end DoModal.
  journal().saves_fail = true;
  environment_.write_script({"form CTagSheet 1", "form CTagSheet 2"});
  auto sheet = bound("NOSUCH");
  EXPECT_EQ(0, sheet->DoModal());
  EXPECT_EQ((std::vector<std::string>{"general.SaveRecord", "general.OnReset"}), calls());
}

TEST_F(SheetCommands, OkOnAPageWithoutChangesEndsWithOneAndSavesNothing) {
  environment_.write_script({"form CTagSheet 1"});
  auto sheet = bound("MOTOR");
  EXPECT_EQ(1, sheet->DoModal());
  EXPECT_TRUE(calls().empty());
}

TEST_F(SheetCommands, ApplySavesAModifiedPageWhateverTheSaveAnswersAndTheCloseBoxCloses) {
  journal().saves_fail = true;
  environment_.write_script({"form CTagSheet 12321", "form CTagSheet 0"});
  auto sheet = bound("MOTOR");
  sheet->pages().general->SetModified(true);
  EXPECT_EQ(0, sheet->DoModal());
  EXPECT_EQ((std::vector<std::string>{"general.SaveRecord", "general.OnReset"}), calls());
  // The page still held its changes, so the close offered them: No, the safe default.
  EXPECT_NE(std::string::npos, environment_.log().find("There are unsaved changes."));
}

TEST_F(SheetCommands, ApplyIsDisabledUntilAPageIsModified) {
  environment_.write_script({"form CTagSheet 12321", "form CTagSheet 2"});
  auto sheet = bound("MOTOR");
  EXPECT_EQ(0, sheet->DoModal());
  EXPECT_EQ((std::vector<std::string>{"general.OnReset"}), calls());
}

TEST_F(SheetCommands, DeleteAsksTheActivePageAndHostedRecordsAskTheClientsDeletion) {
  // The script is used up in order across both sheets: two entries answer the first DoModal, two
  // the hosted one. Delete does not end a run, so a Close follows it.
  environment_.write_script({"form CTagSheet 1128", "form CTagSheet 2", "form CTagSheet 1128", "form CTagSheet 2"});
  auto sheet = bound("MOTOR");
  sheet->DoModal();
  EXPECT_EQ((std::vector<std::string>{"general.DeleteRecord", "general.OnReset"}), calls());

  // The journal outlives the first sheet, so its calls must go before the second sheet's are
  // compared.
  journal().calls.clear();
  auto hosted = bound("MOTOR");
  hosted->set_hosted_records(true);
  hosted->DoModal();
  EXPECT_EQ((std::vector<std::string>{"general.DeleteHostRecord", "general.OnReset"}), calls());
}

TEST_F(SheetCommands, ANewTagSavesTheGeneralPageWhicheverPageIsActive) {
  environment_.write_script({"form CTagSheet 1 tab=2"});
  auto sheet = bound("NOSUCH");
  sheet->SetType("ANALOG");
  // OK saves through the general page although tab 2 is active and nothing was marked modified.
  // The successful save clears the new-tag flag, and no OnReset follows.
  EXPECT_EQ(1, sheet->DoModal());
  EXPECT_EQ(2, sheet->GetActiveIndex());
  EXPECT_EQ((std::vector<std::string>{"general.SaveRecord"}), calls());
  EXPECT_FALSE(sheet->new_tag());
}

TEST_F(SheetCommands, AHiddenButtonCannotBePressed) {
  environment_.write_script({"form CTagSheet 9", "form CTagSheet 2"});
  auto sheet = bound("MOTOR");
  EXPECT_EQ(0, sheet->DoModal());
  EXPECT_EQ((std::vector<std::string>{"general.OnReset"}), calls());
}

}  // namespace
}  // namespace tageditor
