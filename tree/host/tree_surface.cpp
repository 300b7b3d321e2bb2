#include "tree_surface.h"

namespace qorvtree {

TreeSurface::TreeSurface(forms::Container &container)
    : control(container, "QorvTree"), Tree(control, "Tree"), TreeIcons(control, "TreeIcons"),
      ChooseDlg(control, "ChooseDlg") {
  // A new control has no size until its container gives it one.
  control.Move(0, 0, 0, 0);
  Tree.Move(0, 0, 0, 0);
  Tree.put_Font(forms::Font{.Name = "Tahoma", .Size = 8.25f, .Bold = false});
  // Renames start from the program (F2 and the rename command), never from a click.
  Tree.LabelEdit = forms::tvw_manual;
  TreeIcons.put_Visible(false);
  ChooseDlg.put_Visible(false);
}

}  // namespace qorvtree
