// For the ui/ directories of the deliverables only: the factories that make the Qt widgets of
// their hosted controls when a form's view is made.
#pragma once

#include <QWidget>
#include <functional>
#include <string>

#include "forms/user_control.h"

namespace forms::qt_host {

// Makes the widget of control under parent; the view then keeps its geometry and visibility.
using WidgetFactory = std::function<QWidget *(HostedControl &control, QWidget *parent)>;

// Registers the factory of a kind of hosted control, replacing an earlier one.
void register_factory(const std::string &kind, WidgetFactory factory);

}  // namespace forms::qt_host
