/*
 * Builds the control's parts at zero width and leaves their final sizes and tooltip texts to later
 * calls. One button table drives the loading of pictures, the making of buttons and the tooltips,
 * so its order is the toolbar's order. LayOut takes the control's current scale size, so it has to
 * run again after a resize.
 */
#include "grid_surface.h"

#include <algorithm>

#include "com/error.h"
#include "forms/picture.h"
#include "localization/localization_functions.h"

namespace qorvgrid {
namespace {

constexpr const char *module = "QorvRecordGrid";
constexpr int32_t toolbar_twips = 420;

}  // namespace

// Separators count as positions: "save" is button 1, the separator after "print" is 3 and "cut" is
// 4. A key also names the picture file, without its extension.
const ToolbarButton toolbar_buttons[25] = {
    {"save", 1006},        {"print", 1007},     {"", 0},          {"cut", 1008},       {"copy", 1009},
    {"paste", 1010},       {"delete", 1029},    {"", 0},          {"undorow", 1011},   {"undogrid", 1012},
    {"", 0},               {"insert", 1013},    {"", 0},          {"drilldown", 1014}, {"drillup", 1015},
    {"", 0},               {"filter", 1016},    {"find", 1017},   {"findnext", 1018},  {"", 0},
    {"properties", 1019},  {"", 0},             {"resetcolumns", 1020}, {"", 0},       {"help", 1021},
};

GridSurface::GridSurface(forms::Container &container) : UserControl(container, "ucGrid") {
  const std::string images_dir = QV_GRID_ICONS_DIR;
  Move(0, 0, 0, 0);
  for (const ToolbarButton &button : toolbar_buttons) {
    if (*button.key == '\0') continue;
    try {
      imlToolbar.get_ListImages().Add(0, button.key, forms::LoadPicture(images_dir + "/" + button.key + ".png"));
    } catch (const com::Error &) {
      // A missing image leaves its button with its tooltip alone.
    }
  }
  tbrCommands.put_ImageList(&imlToolbar);
  for (const ToolbarButton &button : toolbar_buttons) {
    bool separator = *button.key == '\0';
    // A key whose picture failed to load is not in the list, so its button gets an empty image
    // instead of a missing key.
    com::Variant image = separator || imlToolbar.get_ListImages().find(button.key) == nullptr ? com::Variant()
                                                                                              : com::Variant(button.key);
    tbrCommands.add_button(0, button.key, "", image, separator ? forms::tbr_separator : forms::tbr_default);
  }
  tbrCommands.Move(0, 0, 0, toolbar_twips);
  // Never shown: nothing on it is painted or asked for while a print fills it.
  dtblPrintSource.put_Visible(false);
  dtblPrintSource.put_Redraw(false);
}

void GridSurface::SetToolbarTips() {
  for (int32_t position = 1; position <= 25; ++position) {
    // Positions start at 1 and the table at 0: position 4 reads entry 3, "cut".
    const ToolbarButton &button = toolbar_buttons[position - 1];
    if (button.tip == 0) continue;
    tbrCommands.Buttons(com::Variant(position)).ToolTipText = localization::LoadModuleString(module, button.tip);
  }
  tbrCommands.button_changed();
}

void GridSurface::LayOut(bool toolbar_disabled) {
  int32_t top = toolbar_disabled ? 0 : toolbar_height();
  tbrCommands.Move(0, 0, get_ScaleWidth(), toolbar_height());
  // With a toolbar 420 high and a control 300 high the difference is -120, and the cell grid gets
  // height 0 instead.
  grdCells.Move(0, top, get_ScaleWidth(), std::max(0, get_ScaleHeight() - top));
}

}  // namespace qorvgrid
