// The grid control on a form offscreen (or on the display a test is given), pictured into the
// build tree for a look: the toolbar of its commands over the empty cell grid.
#include <gtest/gtest.h>

#include <cstdlib>

#include "Grid.h"
#include "com/testing/com_environment.h"
#include "fake_site.h"
#include "forms/application.h"

namespace qorvgrid {
namespace {

class GridPictures : public com::testing::ComTest {
 protected:
  static void SetUpTestSuite() { setenv("QT_QPA_PLATFORM", "offscreen", 0); }
};

TEST_F(GridPictures, TheToolbarStandsOverTheEmptyCellGrid) {
  testing::FakeSite site;
  com::Ptr<Grid> grid = com::make<Grid>();
  grid->SetSite(&site);
  grid->InitProperties();
  forms::Form &form = site.form();
  form.put_Caption("Record grid");
  form.Move(0, 0, 11000, 5000);
  GridSurface &surface = *grid->grid_surface();
  surface.user_resize(form.get_ScaleWidth(), form.get_ScaleHeight());
  form.Show();
  forms::DoEvents();
  EXPECT_TRUE(forms::save_picture(form, QV_GRID_PICTURE));
  EXPECT_TRUE(surface.tbrCommands.get_Visible());
  EXPECT_EQ(surface.toolbar_height(), surface.grdCells.get_Top());
  form.Hide();
  grid->SetSite(nullptr);
}

}  // namespace
}  // namespace qorvgrid
