// Editing cells: when a line counts as changed, where a left line goes in the edit buffers,
// the new-row line, the colours, and the edits the grid refuses.
#include <gtest/gtest.h>

#include "forms/data_object.h"
#include "grid_fixture.h"
#include "typing.h"

namespace qorvgrid::testing {
namespace {

constexpr int32_t dirty_back = 0x80FFFF;

class GridEditing : public GridFixture {
 protected:
  void SetUp() override {
    GridFixture::SetUp();
    two_field_table(3);
    load(table_path("ALMGRP"));
  }
  void type_into(int32_t line, int32_t column, const std::string &text) { testing::type_into(cells(), line, column, text); }
  // Field 0 of RowValues is the row's identifier, so column 0 is read as field 1. A row that isn't
  // buffered gives (none), which can't be confused with an empty value.
  std::string buffered(DirtyRows &rows, const std::string &key, int32_t field) {
    std::shared_ptr<RowData> row = rows.Item(key);
    return row ? com::CStr(row->RowValues.array().get({field})) : "(none)";
  }
};

TEST_F(GridEditing, TypingOnTheNewRowLineAddsARowAndAFreshNewRowLine) {
  grid_->SetAutoFillField(com::Variant("DESCR"), com::Variant::missing(), com::Variant("AUTO"), com::Variant(false));
  EXPECT_EQ("AUTO", cells().get_CellText(3, 1));
  EXPECT_EQ("    *    ", cells().get_LineHeader(3));
  EXPECT_FALSE(grid_->IsDirty());
  type_into(3, 0, "x");
  // The new row's key is R plus its line number, here R3, and its sequence is that number as text.
  std::shared_ptr<RowData> added = probe().added().Item("R3");
  ASSERT_TRUE(added);
  EXPECT_EQ("3", added->RowSequence);
  EXPECT_EQ("x", buffered(probe().added(), "R3", 1));
  EXPECT_EQ("AUTO", buffered(probe().added(), "R3", 2));
  EXPECT_EQ(5, cells().get_LineCount());
  EXPECT_EQ(dirty_back, cells().get_LineBackColor(3));
  EXPECT_EQ("R3", cells().get_CellText(3, 2));
  EXPECT_EQ("    *    ", cells().get_LineHeader(4));
  EXPECT_EQ("", cells().get_LineHeader(3));
  EXPECT_EQ("AUTO", cells().get_CellText(4, 1));
  EXPECT_EQ("", cells().get_CellText(4, 0));
  EXPECT_TRUE(grid_->IsDirty());
}

TEST_F(GridEditing, ANewRowLineWithNothingTypedStaysOut) {
  grid_->SetAutoFillField(com::Variant("DESCR"), com::Variant::missing(), com::Variant("AUTO"), com::Variant(true));
  cells().put_CurrentLine(3);
  cells().user_key_down(key_up, 0);
  // Blanks count as nothing typed, and so does the automatic DESCR value already on the line:
  // neither move away may add a row.
  type_into(3, 0, "   ");
  cells().user_key_down(key_up, 0);
  EXPECT_EQ(0, probe().added().Count());
  EXPECT_EQ(4, cells().get_LineCount());
  EXPECT_EQ(forms::colour_white, cells().get_LineBackColor(3));
}

TEST_F(GridEditing, ALeftTableLineIsKeptUnderItsRowUntilItsEditsAreTakenBack) {
  type_into(1, 1, "changed");
  EXPECT_EQ(dirty_back, cells().get_LineBackColor(1));
  cells().user_key_down(key_up, 0);
  ASSERT_TRUE(probe().updated().Item("ID2"));
  EXPECT_EQ("1", probe().updated().Item("ID2")->RowSequence);
  EXPECT_EQ("changed", buffered(probe().updated(), "ID2", 2));
  EXPECT_EQ("ID2", buffered(probe().updated(), "ID2", 0));
  // Shown again, the line shows its edits; typed back to what was loaded, it leaves the buffer.
  cells().RemoveAllLines();
  // Dropping the lines and setting the count again makes the grid supply their text anew, so the
  // typed value has to come from the updated buffer.
  cells().put_LineCount(4);
  EXPECT_EQ("changed", cells().get_CellText(1, 1));
  // DESCR 2 is the fake's own text for this field of row 2. The colour is back before the line is
  // left; the buffered row is gone after it.
  type_into(1, 1, "DESCR 2");
  EXPECT_EQ(forms::colour_white, cells().get_LineBackColor(1));
  cells().user_key_down(key_down, 0);
  EXPECT_EQ(0, probe().updated().Count());

  probe().no_commit() = true;
  type_into(0, 0, "copied");
  cells().user_key_down(key_down, 0);
  EXPECT_EQ(0, probe().updated().Count());
}

TEST_F(GridEditing, TypingIntoTheRefusedCellClearsItAndCommits) {
  probe().error_row() = 2;
  probe().error_column() = 0;
  // An edit elsewhere on the refused line leaves the error mark alone: cell (2, 0) keeps the error
  // colour while its neighbour turns to the dirty colour.
  type_into(2, 1, "elsewhere");
  EXPECT_EQ(2, probe().error_row());
  EXPECT_EQ(0xFF, cells().get_CellBackColor(2, 0));
  EXPECT_EQ(dirty_back, cells().get_CellBackColor(2, 1));
  type_into(2, 0, "fixed");
  EXPECT_EQ(-1, probe().error_row());
  EXPECT_EQ(-1, probe().error_column());
  EXPECT_EQ("fixed", buffered(probe().updated(), "ID3", 1));
}

TEST_F(GridEditing, EditsTheGridRefuses) {
  // Types a character into the cell and tells whether an editor opened. An opened editor is closed
  // again with key 27 so that the next try starts without one.
  const auto editor_opens = [&](int32_t line, int32_t column) {
    cells().put_CurrentLine(line);
    cells().put_CurrentColumn(column);
    cells().user_key_press('a');
    bool opened = cells().editing();
    if (opened) cells().user_editor_key_down(27, 0);
    return opened;
  };
  EXPECT_TRUE(editor_opens(0, 0));
  // The flag is spent by one refusal, so the third try on the same cell opens the editor again.
  probe().skip_next_edit() = true;
  EXPECT_FALSE(editor_opens(0, 0));
  EXPECT_TRUE(editor_opens(0, 0));
  grid_->SetFieldToReadOnly(com::Variant("DESCR"), com::Variant::missing());
  EXPECT_FALSE(editor_opens(0, 1));
  bool read_only = true;
  grid_->put_ReadOnly(read_only);
  EXPECT_EQ(-1, probe().NewRowIndex());
  EXPECT_FALSE(editor_opens(0, 0));
}

TEST_F(GridEditing, MovesPastTheEndsAreRefused) {
  cells().put_CurrentLine(0);
  cells().user_key_down(key_up, 0);
  EXPECT_EQ(0, cells().get_CurrentLine());
  cells().put_CurrentLine(3);
  cells().user_key_down(key_down, 0);
  EXPECT_EQ(3, cells().get_CurrentLine());
}

TEST_F(GridEditing, APastedCellAloneMakesTheGridDirty) {
  EXPECT_FALSE(grid_->IsDirty());
  probe().pasted().Add(1)->AddColValue(com::Variant(int32_t{0}), "pasted");
  EXPECT_TRUE(grid_->IsDirty());
  cells().RemoveAllLines();
  cells().put_LineCount(4);
  EXPECT_EQ("pasted", cells().get_CellText(1, 0));
}

TEST_F(GridEditing, TheArrowsMoveInAnOpenListAndDraggedTextIsCopied) {
  grid_->SetFieldToReadWrite(com::Variant::missing(), com::Variant(int32_t{0}));
  cells().put_ColumnChoiceList(0, "A\tB\tC");
  cells().put_CurrentLine(1);
  cells().put_CurrentColumn(0);
  cells().StartEditing();
  cells().user_open_drop_down();
  ASSERT_TRUE(cells().DropDownOpen());
  int32_t before = cells().drop_down_index();
  cells().user_editor_key_down(key_down, 0);
  EXPECT_EQ(before + 1, cells().drop_down_index());
  EXPECT_EQ(1, cells().get_CurrentLine());

  forms::DataObject text, other;
  text.SetText("pasted");
  other.SetData(forms::RegisterClipboardFormat("NC_RECORD"), "x");
  EXPECT_EQ(1, cells().user_drag_over(text, 1000, 1000));
  EXPECT_EQ(0, cells().user_drag_over(other, 1000, 1000));
}

TEST_F(GridEditing, ATagsInformationColumnHoldsNoValueOfTheRow) {
  // TAG's type column bears its name, as the server describes tag fields.
  add_field(*server_->fields, "TAG", "Tag", 20);
  add_field(*server_->fields, "TAG", "Type", 8);
  add_field(*server_->fields, "LIMIT", "Limit", 8);
  // The path is the one SetUp loaded, so without force the grid would keep its columns and miss
  // the added fields.
  load(table_path("ALMGRP"), true);
  EXPECT_EQ("TAG 2", cells().get_CellText(1, 2));
  EXPECT_EQ("", cells().get_CellText(1, 3));
  EXPECT_EQ("LIMIT 2", cells().get_CellText(1, 4));
  EXPECT_EQ(forms::cell_read_only, cells().get_ColumnEditMode(3));
  type_into(1, 4, "75");
  cells().user_key_down(key_up, 0);
  std::shared_ptr<RowData> row = probe().updated().Item("ID2");
  ASSERT_TRUE(row);
  // The Type column takes no place in the row's values: identifier, NAME, DESCR, TAG and LIMIT
  // fill 0 to 4, so LIMIT in column 4 is field 4 and not 5.
  EXPECT_EQ(4, row->RowValues.array().ubound());
  EXPECT_EQ("TAG 2", buffered(probe().updated(), "ID2", 3));
  EXPECT_EQ("75", buffered(probe().updated(), "ID2", 4));
}

TEST_F(GridEditing, ALineLeftAfterItsBlockWentIsKeptWithItsText) {
  server_->rows = 1000;
  load(table_path("ALMGRP"), true);
  type_into(5, 1, "typed");
  cells().user_scroll(900);
  ASSERT_NE(1, probe().block_start());
  cells().put_CurrentLine(905);
  EXPECT_EQ("typed", buffered(probe().updated(), "ID6", 2));
}

}  // namespace
}  // namespace qorvgrid::testing
