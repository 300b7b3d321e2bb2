// For the ui/ directories of the deliverables only: the factories that make the Qt widgets of
// their hosted controls when a form's view is made.
#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <string>
#include <string_view>

#include "forms/form.h"
#include "forms/user_control.h"

namespace forms::qt_host {

// Makes the widget of control under parent; the view then keeps its geometry and visibility.
using WidgetFactory = std::function<QWidget *(HostedControl &control, QWidget *parent)>;

// Shows the view of form (made now when it has none) as a frameless child of parent, for a
// window that places the forms of plug-ins in its own layout; the view follows the form's
// model as any view does, and goes with the form.
QWidget *embed_form(Form &form, QWidget *parent);

// Registers the factory of a kind of hosted control, replacing an earlier one.
void register_factory(const std::string &kind, WidgetFactory factory);

// The models' texts are Windows-1252 bytes; Qt's are Unicode. A character outside the code page
// becomes '?'.
QString from_1252(std::string_view bytes);
std::string to_1252(const QString &text);

}  // namespace forms::qt_host
