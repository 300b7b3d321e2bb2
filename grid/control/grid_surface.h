// The grid control's surface: the toolbar of its seventeen commands over the cell grid, and the
// layout that gives the cell grid the rest of the control.
#pragma once

#include <cstdint>
#include <string>

#include "forms/cell_grid.h"
#include "forms/common_controls.h"
#include "forms/image_list.h"
#include "forms/user_control.h"

namespace qorvgrid {

// The toolbar's buttons by position (1 to 25): a key, or "" for a separator, and the id of the
// tooltip text in the control's string table.
struct ToolbarButton {
  const char *key;
  int32_t tip;
};
extern const ToolbarButton toolbar_buttons[25];

class GridSurface final : public forms::UserControl {
 public:
  // Made on the container at 0 x 0, as the container sites it.
  explicit GridSurface(forms::Container &container);
  forms::ImageList imlToolbar{*this, "imlToolbar"};
  forms::Toolbar tbrCommands{*this, "tbrCommands"};
  forms::CellGrid grdCells{*this, "grdCells"};
  // What a print lays out and fills; never shown.
  forms::CellGrid dtblPrintSource{*this, "dtblPrintSource"};

  // Each button's tooltip from the control's texts; separators get none.
  void SetToolbarTips();
  // The cell grid below the toolbar, or over the whole control while the toolbar is disabled.
  void LayOut(bool toolbar_disabled);
  int32_t toolbar_height() const { return tbrCommands.get_Height(); }
};

}  // namespace qorvgrid
