// The X-Ref page on sheets bound to tags of the sample copy: one titled column per field of the
// cross-reference table, one row per reference of the tag.
#include <gtest/gtest.h>

#include "forms/application.h"
#include "forms/flex_grid.h"
#include "pages/xref_page.h"
#include "sheet_fixture.h"

namespace tageditor::testing {
namespace {

using XrefPage = SheetFixture;

forms::FlexGrid &Grid(CTagSheet &sheet) {
  CQVTagPage &page = *sheet.pages().xref;
  page.OnInitDialog();
  page.OnSetActive();
  return dynamic_cast<forms::FlexGrid &>(*page.item(id_xref_grid));
}

TEST_F(XrefPage, EveryReferenceOfTheTagIsARowUnderTheFieldsTitles) {
  auto sheet = bound("MOTOR");
  forms::FlexGrid &grid = Grid(*sheet);
  ASSERT_EQ(9, grid.get_Cols());
  EXPECT_EQ(1, grid.get_FixedRows());
  EXPECT_EQ(0, grid.get_FixedCols());
  EXPECT_EQ("Tag Name", grid.TextMatrix(0, 0));
  EXPECT_EQ("Subscripts", grid.TextMatrix(0, 1));
  // The title is cut at its "/".
  EXPECT_EQ("Sub", grid.TextMatrix(0, 8));
  const int32_t pixel = forms::Screen::TwipsPerPixelX();
  EXPECT_EQ(8 * 32 * pixel, grid.get_ColWidth(0));
  EXPECT_EQ(8 * 10 * pixel, grid.get_ColWidth(1));
  // Both elements' rows, and no row of OPERATOR that follows them.
  ASSERT_EQ(3, grid.get_Rows());
  EXPECT_EQ("MOTOR", grid.TextMatrix(1, 0));
  EXPECT_EQ("[1]", grid.TextMatrix(1, 1));
  EXPECT_EQ("[2]", grid.TextMatrix(2, 1));
  EXPECT_EQ("SHARED", grid.TextMatrix(2, 2));

  // The list is made once.
  sheet->pages().xref->OnSetActive();
  EXPECT_EQ(3, grid.get_Rows());
}

TEST_F(XrefPage, ATagUsedNowhereShowsTheTitlesAlone) {
  auto sheet = bound("GRID");
  forms::FlexGrid &grid = Grid(*sheet);
  EXPECT_EQ(1, grid.get_Rows());
  EXPECT_EQ("Tag Name", grid.TextMatrix(0, 0));
}

}  // namespace
}  // namespace tageditor::testing
