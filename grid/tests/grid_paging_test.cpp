// Row paging: the block a line's request fetches, its size, where it starts, and what a failed
// fetch leaves.
#include <gtest/gtest.h>

#include "grid_fixture.h"

namespace qorvgrid::testing {
namespace {

constexpr int16_t key_down = 40;

class GridPaging : public GridFixture {
 protected:
  void SetUp() override {
    GridFixture::SetUp();
    two_field_table(1000);
  }
};

TEST_F(GridPaging, BlocksHoldEightTimesTheShownLinesAndAtLeastAHundred) {
  load(table_path("ALMGRP"));
  ASSERT_FALSE(server_->fetch_starts.empty());
  EXPECT_EQ(1, server_->fetch_starts.front());
  EXPECT_EQ(100, server_->fetch_counts.front());
  EXPECT_EQ("NAME 4", cells().get_CellText(3, 0));
  EXPECT_EQ("ID4", cells().get_CellText(3, 2));
  show_lines(20);
  EXPECT_EQ(160, probe().BlockSize());
}

TEST_F(GridPaging, AMissFetchesAroundTheLineAskedFor) {
  load(table_path("ALMGRP"));
  // Forward, the line asked for becomes the block's 26th row; backward, its 78th, not before 1.
  cells().put_CurrentLine(524);
  EXPECT_EQ((std::vector<int32_t>{1, 500}), server_->fetch_starts);
  cells().put_CurrentLine(0);
  EXPECT_EQ((std::vector<int32_t>{1, 500, 1}), server_->fetch_starts);
  EXPECT_EQ("NAME 1", cells().get_CellText(0, 0));
  // Near the end the server answers what is left: 26 rows from 975.
  cells().put_CurrentLine(999);
  EXPECT_EQ(975, server_->fetch_starts.back());
  EXPECT_EQ(975, probe().block_start());
  EXPECT_EQ(26, probe().block_row_ids().array().ubound());
  EXPECT_EQ("NAME 1000", cells().get_CellText(999, 0));
}

TEST_F(GridPaging, TheStartFollowsTheLineNotItsPositionBelowInsertedRows) {
  load(table_path("ALMGRP"));
  GridProbe grid = probe();
  grid.insertion_point() = 5;
  for (int32_t row = 5; row < 35; ++row) grid.inserted().Add("I" + std::to_string(row), std::to_string(row));
  server_->fetch_starts.clear();
  cells().put_LineCount(grid.GridRowCount());
  cells().put_CurrentLine(600);
  ASSERT_FALSE(server_->fetch_starts.empty());
  EXPECT_EQ(576, server_->fetch_starts.front());
}

TEST_F(GridPaging, AFailedFetchShowsOneBoxAndKeepsTheBlock) {
  load(table_path("ALMGRP"));
  server_->fail_fetch = com::Error(541, "ReturnRecordsAs1DArrays||Return Value = 541", "The table is locked");
  server_->fail_fetches = 1000;
  cells().put_CurrentLine(500);
  EXPECT_EQ(1, boxes());
  EXPECT_NE(std::string::npos, environment_.log().find("The table is locked"));
  EXPECT_EQ(1, probe().block_start());
  EXPECT_EQ("", cells().get_CellText(500, 0));
  // What the block holds is shown from it still.
  cells().put_CurrentLine(50);
  EXPECT_EQ("NAME 51", cells().get_CellText(50, 0));
  EXPECT_EQ(1, boxes());
}

TEST_F(GridPaging, WalkingDownFetchesOncePerMiss) {
  server_->rows = 10000;
  load(table_path("ALMGRP"));
  cells().put_CurrentColumn(0);
  for (int32_t line = 0; line < 9999; ++line) cells().user_key_down(key_down, 0);
  EXPECT_EQ(9999, cells().get_CurrentLine());
  EXPECT_EQ("NAME 10000", cells().get_CellText(9999, 0));
  // Each fetch puts the line asked for 24 rows into a block of 100: the next miss is 75 on.
  const std::vector<int32_t> &starts = server_->fetch_starts;
  ASSERT_GE(starts.size(), 2u);
  for (size_t k = 1; k < starts.size(); ++k) EXPECT_EQ(76 + 75 * static_cast<int32_t>(k - 1), starts[k]) << k;
  EXPECT_EQ(133u, starts.size());
}

}  // namespace
}  // namespace qorvgrid::testing
