// The cell grid's widget.
#pragma once

#include <QWidget>
#include <memory>

#include "control_widgets.h"

namespace forms {
class CellGrid;
}

namespace forms::qt {

std::unique_ptr<ControlWidget> make_cell_grid_widget(CellGrid &grid, QWidget *parent);

}  // namespace forms::qt
