// The grid's lines: which line is which kind of row, and the reset of the edit state with the
// line count and scroll position that follow from it.
#include <gtest/gtest.h>

#include "grid_fixture.h"

namespace qorvgrid::testing {
namespace {

class GridLines : public GridFixture {};

TEST_F(GridLines, TableInsertedAndAddedRowsMapToLinesAndPositions) {
  GridProbe lines = probe();
  // 40 table rows, I5 to I7 inserted at line 5, R43 and R44 added.
  lines.row_count() = 40;
  lines.insertion_point() = 5;
  for (int32_t row : {5, 6, 7}) lines.inserted().Add("I" + std::to_string(row), std::to_string(row));
  for (int32_t row : {43, 44}) lines.added().Add("R" + std::to_string(row), std::to_string(row));
  EXPECT_EQ(43, lines.TableRowCount());
  EXPECT_EQ(46, lines.GridRowCount());
  EXPECT_EQ(45, lines.NewRowIndex());
  EXPECT_TRUE(lines.IsInsertedRow(6));
  EXPECT_FALSE(lines.IsInsertedRow(8));
  EXPECT_FALSE(lines.IsTableRow(6));
  EXPECT_TRUE(lines.IsTableRow(42));
  EXPECT_FALSE(lines.IsTableRow(43));
  EXPECT_EQ(7, lines.TableRowOfGridRow(10));
  EXPECT_EQ(4, lines.TableRowOfGridRow(4));

  bool read_only = true;
  grid_->put_ReadOnly(read_only);
  EXPECT_EQ(-1, lines.NewRowIndex());
  EXPECT_EQ(45, lines.GridRowCount());
}

TEST_F(GridLines, TheResetEmptiesTheEditStateAndCountsTheRowsAndTheNewRowLine) {
  two_field_table(30);
  load(table_path("ALMGRP"));
  GridProbe lines = probe();
  lines.updated().Add("ID3", "2");
  lines.added().Add("R30", "30");
  lines.pasted().Add(4);
  lines.insertion_point() = 5;
  lines.inserted().Add("I5", "5");
  lines.error_row() = 3;
  lines.error_column() = 1;
  lines.block_start() = 1;
  lines.change_warning_shown() = true;
  ASSERT_TRUE(grid_->IsDirty());
  // Painting off, as while a table loads: the new count asks for no lines yet.
  cells().put_Redraw(false);
  lines.ResetEditBuffers();
  EXPECT_FALSE(grid_->IsDirty());
  EXPECT_EQ(0, lines.updated().Count() + lines.added().Count() + lines.inserted().Count() + lines.pasted().Count());
  EXPECT_EQ(-1, lines.insertion_point());
  EXPECT_EQ(-1, lines.error_row());
  EXPECT_EQ(-1, lines.error_column());
  EXPECT_EQ(0, lines.block_start());
  EXPECT_FALSE(lines.change_warning_shown());
  EXPECT_EQ(31, cells().get_LineCount());
}

TEST_F(GridLines, TheScrollPositionOfTheNewRowLineAndOfASetCount) {
  two_field_table(3);
  load(table_path("ALMGRP"));
  // Four lines in a grid that shows ten: the new-row line needs no scrolling.
  EXPECT_EQ(0, probe().TopRowShowingNewRow());
  probe().row_count() = 100;
  EXPECT_EQ(91, probe().TopRowShowingNewRow());
  probe().SetRowCountAndTop();
  EXPECT_EQ(101, cells().get_LineCount());
  cells().put_FirstShownLine(50);
  probe().SetRowCountAndTop();
  EXPECT_EQ(0, cells().get_FirstShownLine());
}

}  // namespace
}  // namespace qorvgrid::testing
