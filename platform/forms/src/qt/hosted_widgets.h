// The widget of a hosted control, from the factory its kind registered (an empty surface when
// none is registered).
#pragma once

#include <QWidget>

#include "forms/user_control.h"

namespace forms::qt {

QWidget *make_hosted_widget(HostedControl &control, QWidget *parent);

}  // namespace forms::qt
