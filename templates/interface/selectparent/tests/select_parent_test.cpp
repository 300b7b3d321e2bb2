// What the parent-record dialog offers and answers, without its window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "com/testing/com_environment.h"
#include "records_array.h"
#include "selectparent/SelectParent.h"

namespace templatelib {
namespace {

using SelectParentTest = com::testing::ComTest;

// One dialog is set several times over, which shows that SetForm replaces the lines and drops the
// selection of the choice before.
TEST_F(SelectParentTest, EachRecordIsALineOfItsValuesEachFollowedByABlank) {
  SelectParent dialog;
  dialog.SetForm(records({{"A1", "North", "1"}, {"A2", "South", "2"}, {"A3", "East", "3"}}), "ALARMS", "AL_GROUP");
  EXPECT_EQ(dialog.label(), "Please select a parent record for  ALARMS  table  AL_GROUP  : ");
  EXPECT_EQ(dialog.lines(), (std::vector<std::string>{"A1 North 1 ", "A2 South 2 ", "A3 East 3 "}));
  // List position 2 is the third line, so the record reported is 2 + 1 = 3.
  dialog.Select(2);
  EXPECT_TRUE(dialog.OK());
  EXPECT_EQ(dialog.get_ButtonPushed(), 1);
  EXPECT_EQ(dialog.get_SelectedRecord(), 3);

  dialog.SetForm(records({{"B1"}}), "LOGGING", "LG_DEF");
  EXPECT_EQ(dialog.lines(), std::vector<std::string>{"B1 "});
  EXPECT_EQ(dialog.get_SelectedRecord(), 0);
  // The two reach an empty list by different ways: records({}) is a 2-D array with upper bounds of
  // 0, so the loop never runs, while an empty Variant is no array and returns early.
  for (const com::Variant &none : {records({}), com::Variant()}) {
    dialog.SetForm(none, "LOGGING", "LG_DEF");
    EXPECT_TRUE(dialog.lines().empty());
  }
  EXPECT_EQ(SelectParent::LoadTexts().caption, "Select Parent");
}

TEST_F(SelectParentTest, NothingIsChosenWithoutASelectedLine) {
  SelectParent dialog;
  dialog.SetForm(records({{"A1"}}), "ALARMS", "AL_GROUP");
  dialog.put_ButtonPushed(1);  // an earlier choice of the thread
  EXPECT_FALSE(dialog.OK());
  EXPECT_NE(environment_.log().find("msgbox \"Please Select an Item\" style=0"), std::string::npos) << environment_.log();
  EXPECT_FALSE(dialog.DoubleClick());
  // Still the 1 put above: neither the refused OK nor the ignored double click touched it.
  EXPECT_EQ(dialog.get_ButtonPushed(), 1);
  dialog.CloseBox();
  EXPECT_EQ(dialog.get_ButtonPushed(), 0);

  // Position 0 is a real line; only a negative position means none.
  dialog.Select(0);
  EXPECT_TRUE(dialog.DoubleClick());
  EXPECT_EQ(dialog.get_ButtonPushed(), 1);
  EXPECT_TRUE(dialog.Cancel());
  EXPECT_EQ(dialog.get_ButtonPushed(), 0);
}

}  // namespace
}  // namespace templatelib
