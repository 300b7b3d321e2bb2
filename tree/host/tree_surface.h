// The tree control's surface and the child controls on it, by the names the control's parts use:
// Tree, the tree view that always fills the surface, TreeIcons, its image list, and ChooseDlg,
// the common dialog of the commands.
#pragma once

#include "forms/common_dialog.h"
#include "forms/image_list.h"
#include "forms/tree_view.h"
#include "forms/user_control.h"

namespace qorvtree {

struct TreeSurface {
  explicit TreeSurface(forms::Container &container);

  forms::UserControl control;
  forms::TreeView Tree;
  forms::ImageList TreeIcons;
  forms::CommonDialog ChooseDlg;
};

}  // namespace qorvtree
