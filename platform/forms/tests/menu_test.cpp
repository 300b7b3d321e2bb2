// Menus without a display: the menu bar, items of indexed groups loaded and unloaded.
#include <gtest/gtest.h>

#include "forms/intrinsic.h"
#include "no_display.h"

namespace forms {
namespace {

// One shown and one hidden top-level menu, so a test can make the bar come and go by visibility
// alone.
class Editor final : public Form {
 public:
  Editor() : Form("frmEditor") {
    mnuFile.add(mnuFileRecent);
    mnuPopup.add(mnuPopupCopy);
  }
  Menu mnuFile{*this, "mnuFile"};
  Menu mnuFileRecent{*this, "mnuFileRecent", 0};
  Menu mnuPopup{*this, "mnuPopup"};
  Menu mnuPopupCopy{*this, "mnuPopupCopy"};

 protected:
  void design() override {
    Move(0, 0, 4800, 3600);
    mnuPopup.put_Visible(false);
  }
};

class MenuTest : public testing::NoDisplayTest {
 protected:
  Editor form_;
};

TEST_F(MenuTest, AVisibleTopLevelMenuTakesItsBarFromTheClientArea) {
  int32_t with_bar = form_.get_ScaleHeight();
  // mnuFile is the only visible top-level menu, so hiding it removes the bar and gives back its 19
  // pixels, 19 * 15 = 285 twips.
  form_.mnuFile.put_Visible(false);
  EXPECT_FALSE(form_.has_menu_bar());
  EXPECT_EQ(with_bar + 19 * 15, form_.get_ScaleHeight());
  form_.mnuPopup.put_Visible(true);
  EXPECT_TRUE(form_.has_menu_bar());
  // Added to mnuPopup in the constructor, so it never counts for the bar.
  EXPECT_FALSE(form_.mnuPopupCopy.top_level());
}

TEST_F(MenuTest, AnElementUnloadedAtRunTimeLeavesItsMenu) {
  Menu &second = form_.load_element(form_.mnuFileRecent, 1);
  form_.mnuFile.add(second);
  ASSERT_EQ(2u, form_.mnuFile.items().size());
  form_.unload_element(second);
  ASSERT_EQ(1u, form_.mnuFile.items().size());
  EXPECT_EQ(&form_.mnuFileRecent, form_.mnuFile.items().front());
  // Index 1 is free again after the unload. This time the form's own Unload must take the element
  // out of its menu.
  form_.mnuFile.add(form_.load_element(form_.mnuFileRecent, 1));
  form_.Unload();
  EXPECT_EQ(1u, form_.mnuFile.items().size());
}

}  // namespace
}  // namespace forms
