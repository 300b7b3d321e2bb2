/*
 * Checks the rules of the common controls on one panel without a display: index and range errors,
 * selections that follow their items, text limits, exclusive option buttons and refusable steps.
 * Each test gets a fresh panel from the fixture. Methods starting with user_ act as the user
 * would, while the put_ methods act as program code.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "error_expect.h"
#include "forms/common_controls.h"
#include "forms/flex_grid.h"
#include "forms/image_list.h"
#include "forms/intrinsic.h"
#include "no_display.h"

namespace forms {
namespace {

using com::Variant;

class Panel final : public Form {
 public:
  Panel() : Form("frmPanel") {}
  FlexGrid grid{*this, "grdCells"};
  ImageList images{*this, "imlImages"};
  ProgressBar progress{*this, "prgWrite"};
  ListBox list{*this, "lstItems"};
  ComboBox combo{*this, "cboItems"};
  TextBox text{*this, "txtValue"};
  Frame frame{*this, "fraChoice"};
  // Both buttons take the frame as their container, which makes them one group; the frame must
  // therefore be declared before them.
  OptionButton first{frame, "optFirst"}, second{frame, "optSecond"};
  UpDown spin{*this, "udnValue"};
};

class ControlsTest : public testing::NoDisplayTest {
 protected:
  Panel panel_;
};

TEST_F(ControlsTest, RowsOfOneCutsAFlexGridToItsHeading) {
  FlexGrid &grid = panel_.grid;
  grid.put_Cols(3);
  grid.put_TextMatrix(0, 2, "Value");
  grid.AddItem("A\tAnalog\t1");
  grid.AddItem("B\tDigital");
  // A new grid already has two rows, so the two added ones become rows 2 and 3.
  EXPECT_EQ(4, grid.get_Rows());
  EXPECT_EQ("Digital", grid.TextMatrix(3, 1));
  grid.put_Rows(1);
  EXPECT_EQ(1, grid.get_Rows());
  EXPECT_EQ("Value", grid.TextMatrix(0, 2));
  EXPECT_COM_ERROR(381, grid.TextMatrix(1, 0));
  grid.AddItem("C");
  EXPECT_EQ("", grid.TextMatrix(1, 1));
  // After the cut and one AddItem, rows 0 and 1 and columns 0 to 2 exist; each pair steps just
  // outside one bound.
  for (auto [row, col] : {std::pair{-1, 0}, {0, 3}, {2, 0}}) EXPECT_COM_ERROR(381, grid.put_TextMatrix(row, col, "x"));
}

TEST_F(ControlsTest, ImageListKeysAreExactAndMissingOnesRaise35601) {
  ListImages &images = panel_.images.get_ListImages();
  images.Add(0, "open", Picture{"BM1"});
  images.Add(1, "closed", Picture{"BM2"});
  // Adding at 1 inserted "closed" in front, which pushed "open" to 2; an index of 0 appends.
  EXPECT_EQ(1, images.Item(Variant("closed")).Index());
  EXPECT_EQ("BM1", images.Item(Variant(2)).picture().bytes);
  EXPECT_COM_ERROR(35601, images.Item(Variant("Open")));
  EXPECT_COM_ERROR(35601, images.Item(Variant(3)));
  EXPECT_COM_ERROR(35602, images.Add(0, "open", Picture{}));
  images.Item(Variant("open")).put_Key("opened");
  images.Remove(Variant("closed"));
  // The renamed image moves up to 1 once the one before it is removed.
  EXPECT_EQ(1, images.Item(Variant("opened")).Index());
}

TEST_F(ControlsTest, AProgressValueOutsideItsRangeRaises380) {
  ProgressBar &bar = panel_.progress;
  bar.put_Max(10);
  bar.put_Value(2.5f);
  for (float value : {-0.5f, 10.5f}) EXPECT_COM_ERROR(380, bar.put_Value(value));
  // A refused value leaves the earlier one in place.
  EXPECT_FLOAT_EQ(2.5f, bar.get_Value());
  // The minimum must stay below the maximum, so equal bounds are refused.
  EXPECT_COM_ERROR(380, bar.put_Min(10));
}

TEST_F(ControlsTest, ListsKeepTheirSelectionThroughChanges) {
  ListBox &list = panel_.list;
  int clicks = 0;
  list.Click = [&] { ++clicks; };
  list.AddItem("b");
  list.AddItem("a", 0);
  list.put_ItemData(1, 42);
  list.user_choose(1);
  EXPECT_EQ(1, clicks);
  list.AddItem("first", 0);
  // The insertion at 0 shifts the chosen "b" from 1 to 2, and both the selection and its item data
  // move along.
  EXPECT_EQ(2, list.get_ListIndex());
  EXPECT_EQ(42, list.ItemData(2));
  list.RemoveItem(2);
  // Removing the chosen item selects nothing rather than a neighbour.
  EXPECT_EQ(-1, list.get_ListIndex());
  // Two items remain, so 2 is one past the end; the setter and the removal report that with
  // different errors.
  EXPECT_COM_ERROR(380, list.put_ListIndex(2));
  EXPECT_COM_ERROR(5, list.RemoveItem(2));

  ComboBox &combo = panel_.combo;
  combo.Style = combo_dropdown_list;
  combo.AddItem("One");
  combo.AddItem("Two");
  combo.put_Text("Two");
  EXPECT_EQ(1, combo.get_ListIndex());
  // A drop-down list takes only texts that match an item, and selects that item.
  EXPECT_COM_ERROR(383, combo.put_Text("Three"));
}

TEST_F(ControlsTest, TextBoxesKeepToTheirLengthAndLock) {
  TextBox &text = panel_.text;
  int changes = 0;
  text.Change = [&] { ++changes; };
  text.MaxLength = 5;
  text.put_Text("abcdefgh");
  EXPECT_EQ("abcde", text.get_Text());
  text.put_SelStart(1);
  text.put_SelLength(2);
  EXPECT_EQ("bc", text.get_SelText());
  text.put_SelText("X");
  // Selection positions count from 0: start 1 and length 2 in "abcde" cover "bc", which "X"
  // replaces.
  EXPECT_EQ("aXde", text.get_Text());
  text.Locked = true;
  text.user_type("typed");
  EXPECT_EQ("aXde", text.get_Text());
  // One change for each put by code; the typing stopped by the lock raises none.
  EXPECT_EQ(2, changes);
}

TEST_F(ControlsTest, OptionButtonsOfAFrameExcludeOneAnother) {
  panel_.first.user_click();
  panel_.second.user_click();
  EXPECT_FALSE(panel_.first.get_Value());
  EXPECT_TRUE(panel_.second.get_Value());
}

TEST_F(ControlsTest, AnUpDownStepMayBeRefused) {
  UpDown &spin = panel_.spin;
  spin.Max = 3;
  bool refuse = false;
  spin.delta_notification = [&](int32_t, bool &refused) { refused = refuse; };
  for (int step = 0; step < 5; ++step) spin.user_spin(1);
  // Five steps up from 0 stop at the maximum of 3.
  EXPECT_EQ(3, spin.get_Value());
  refuse = true;
  spin.user_spin(-1);
  EXPECT_EQ(3, spin.get_Value());
}

}  // namespace
}  // namespace forms
