// Tables of the sample in the grid on a form offscreen (or on the display a test is given),
// pictured into the build tree for a look: the alarm groups, the alarm definitions with a
// widened column after a reload, edits waiting (a changed line, an added line, the new-row
// line), an open drop-down list, a row the server refused with its cell marked, the
// progress window of a long write, rows pasted from the clipboard, and the popup menu over
// selected rows.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "Grid.h"
#include "fake_site.h"
#include "forms/application.h"
#include "forms/clipboard.h"
#include "saving/frmProgress.h"
#include "server_fixture.h"
#include "typing.h"

namespace qorvgrid {
namespace {

using com::Variant;

class GridTablePictures : public cdbserver::testing::SampleCopy {
 protected:
  static void SetUpTestSuite() { setenv("QT_QPA_PLATFORM", "offscreen", 0); }
  void SetUp() override {
    grid_->SetSite(&site_);
    grid_->InitProperties();
    forms::Form &form = site_.form();
    form.put_Caption("Record grid");
    form.Move(0, 0, 11000, 5000);
    grid_->grid_surface()->user_resize(form.get_ScaleWidth(), form.get_ScaleHeight());
    grid_->ConnectServer();
    std::string qorv = install();
    grid_->put_Qorv(qorv);
    form.Show();
  }
  void TearDown() override {
    site_.form().Hide();
    grid_->SetSite(nullptr);
  }
  void load(const std::string &table) {
    grid_->SetGrid(Variant(app() + "/ALARM/SHARED/" + table), Variant::missing(), Variant::missing(), Variant(true));
  }
  void picture(const std::string &name) {
    forms::DoEvents();
    EXPECT_TRUE(forms::save_picture(site_.form(), std::string(QV_GRID_PICTURES) + "/" + name + ".png"));
  }
  void type_into(int32_t line, int32_t column, const std::string &text) { testing::type_into(cells(), line, column, text); }
  forms::CellGrid &cells() { return grid_->grid_surface()->grdCells; }

  testing::FakeSite site_;
  com::Ptr<Grid> grid_ = com::make<Grid>();
};

TEST_F(GridTablePictures, TablesOfTheSampleWithAWidenedColumn) {
  load("ALMGRP");
  picture("grid_almgrp");
  // The definitions of the first group.
  const std::string definitions = "ALMGRP!$ROW=" + cells().get_CellText(0, 5) + "/ALMDEF";
  load(definitions);
  ASSERT_EQ("Tag Name", cells().get_ColumnTitle(1));
  picture("grid_almdef");
  cells().user_resize_column(5, 2400);
  load("ALMGRP");
  load(definitions);
  EXPECT_EQ(2400, cells().get_ColumnWidth(5));
  picture("grid_almdef_widened");
}

TEST_F(GridTablePictures, EditsWaitingAndAnOpenList) {
  load("ALMGRP");
  type_into(0, 1, "Changed description");
  type_into(cells().get_LineCount() - 1, 0, "NEWGROUP");
  cells().put_CurrentLine(1);
  picture("grid_edits");
  cells().put_CurrentColumn(3);
  cells().StartEditing();
  cells().user_open_drop_down();
  EXPECT_TRUE(cells().DropDownOpen());
  picture("grid_drop_down");
}

TEST_F(GridTablePictures, ARefusedRowAndTheProgressOfALongWrite) {
  load("ALMGRP");
  environment_.write_script({"msgbox 1"});
  type_into(1, 4, "0");
  EXPECT_EQ(1, grid_->Save());
  picture("grid_refused");
  frmProgress &window = frmProgress::instance();
  Variant low(int32_t{0}), high(int32_t{1000}), now(int32_t{400}), said("Record  400  of  1000 "), more("");
  grid_->BlockStatusBegin(low, high, now, said, more);
  forms::DoEvents();
  EXPECT_TRUE(forms::save_picture(window, std::string(QV_GRID_PICTURES) + "/grid_progress.png"));
  grid_->BlockStatusEnd();
  EXPECT_FALSE(window.get_Visible());
}

TEST_F(GridTablePictures, PastedRowsAndThePopupOverSelectedRows) {
  load("ALMGRP");
  forms::Clipboard::Clear();
  forms::Clipboard::SetText("PASTED1\tFirst pasted group\r\nPASTED2\tSecond pasted group\r\n");
  forms::CellGrid &grid = cells();
  grid.put_CurrentLine(grid.get_LineCount() - 1);
  grid.put_CurrentColumn(0);
  grid.user_key_down(86, 2);
  ASSERT_EQ(5, grid.get_LineCount());
  picture("grid_pasted");
  // Rows 1 and 2 by their headers, then the right button on the second.
  const float header_x = grid.get_RowHeaderWidth() / 2.0f;
  const auto line_y = [&](int32_t line) {
    return static_cast<float>(grid.get_ColumnHeaderHeight() + line * grid.get_LineHeight() + 100);
  };
  grid.user_mouse_down(1, 0, header_x, line_y(0));
  grid.user_mouse_up(1, 0, header_x, line_y(0));
  grid.user_mouse_down(1, 1, header_x, line_y(1));
  grid.user_mouse_up(1, 1, header_x, line_y(1));
  picture("grid_rows_selected");
  // On a display, with QV_GRID_LIVE_POPUP set, the menu itself opens and waits for the user
  // (or a screenshot and Esc); otherwise the prompt script answers it.
  if (std::getenv("QV_GRID_LIVE_POPUP") != nullptr) unsetenv("QV_PROMPT_SCRIPT");
  const float x = grid.get_RowHeaderWidth() + 600.0f;
  grid.user_mouse_down(2, 0, x, line_y(1));
  grid.user_mouse_up(2, 0, x, line_y(1));
  int32_t line1 = 0, column1 = 0, line2 = 0, column2 = 0;
  ASSERT_TRUE(grid.GetSelection(line1, column1, line2, column2));
  EXPECT_EQ(0, std::min(line1, line2));
  EXPECT_EQ(1, std::max(line1, line2));
}

}  // namespace
}  // namespace qorvgrid
