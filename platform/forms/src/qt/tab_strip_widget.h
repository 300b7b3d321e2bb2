// The widget of a tab strip: a tab bar whose clicks go to the model, which moves the selection.
#pragma once

#include <QWidget>
#include <memory>

#include "control_widgets.h"
#include "forms/tab_strip.h"

namespace forms::qt {

std::unique_ptr<ControlWidget> make_tab_strip_widget(TabStrip &strip, QWidget *parent);

}  // namespace forms::qt
