// The server's progress reports during a block call of this grid, served while the grid waits
// in the call; a failure here goes back to the server, which ends the call with it.
#include "Grid.h"
#include "com/basic.h"
#include "frmProgress.h"

namespace qorvgrid {

void Grid::BlockStatus(com::Variant &MinVal, com::Variant &MaxVal, com::Variant &CurrentVal,
                       com::Variant &BlockDescription1, com::Variant &) {
  frmProgress &window = frmProgress::instance();
  window.ProgressBar.put_Min(com::CSng(MinVal));
  window.ProgressBar.put_Max(com::CSng(MaxVal));
  window.ProgressBar.put_Value(com::CSng(CurrentVal));
  window.lblStatus.put_Caption(com::CStr(BlockDescription1));
}

void Grid::BlockStatusBegin(com::Variant &MinVal, com::Variant &MaxVal, com::Variant &CurrentVal,
                            com::Variant &BlockDescription1, com::Variant &BlockDescription2) {
  BlockStatus(MinVal, MaxVal, CurrentVal, BlockDescription1, BlockDescription2);
  frmProgress &window = frmProgress::instance();
  if (!window.get_Visible()) window.Show(forms::vb_modeless, surface_ ? &surface_->owning_form() : nullptr);
}

void Grid::CloseWriteProgress() {
  frmProgress &window = frmProgress::instance();
  if (window.get_Visible()) window.Hide();
}

}  // namespace qorvgrid
