// The widget of an up-down control: two arrows, one above the other, without a text box.
#pragma once

#include <QWidget>
#include <memory>

#include "control_widgets.h"
#include "forms/common_controls.h"

namespace forms::qt {

std::unique_ptr<ControlWidget> make_up_down_widget(UpDown &spin, QWidget *parent);

}  // namespace forms::qt
