// The tree view's widget: its nodes as rows, the user's mouse, keys, label edits, scrolls and
// drags reaching the model as the tree view's events, and the drag loop of OLEDrag.
#pragma once

#include <QWidget>
#include <memory>

#include "control_widgets.h"

namespace forms {
class TreeView;
}

namespace forms::qt {

std::unique_ptr<ControlWidget> make_tree_widget(TreeView &tree, QWidget *parent);

}  // namespace forms::qt
