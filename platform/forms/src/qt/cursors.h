// Mouse pointers as Qt cursors: a control's on its widget, the screen's over every window.
#pragma once

#include <QCursor>
#include <optional>

#include "forms/control.h"

namespace forms::qt {

// The cursor of a pointer number; none for the default (the widget's own), and for a custom
// pointer without an icon.
std::optional<QCursor> cursor_of(int16_t pointer, const Picture &icon);

// Puts the screen's pointer over the UI's windows once the UI is there (the first view calls it).
void show_screen_pointer();

}  // namespace forms::qt
