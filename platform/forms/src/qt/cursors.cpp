// Mouse pointers. The screen's pointer overrides every window's while it is not the default; it
// may be set before the UI is made, and shows from the first window on.
#include "cursors.h"

#include <QApplication>

#include "control_widgets.h"
#include "forms/application.h"

namespace forms {
namespace {

int16_t screen_pointer = pointer_default;
Picture screen_icon;
bool overridden = false;

}  // namespace

std::optional<QCursor> qt::cursor_of(int16_t pointer, const Picture &icon) {
  switch (pointer) {
    case pointer_default: return std::nullopt;
    case pointer_hourglass: return QCursor(Qt::WaitCursor);
    case pointer_arrow_hourglass: return QCursor(Qt::BusyCursor);
    case pointer_custom: {
      QPixmap picture = picture_pixmap(icon.bytes);
      if (picture.isNull()) return std::nullopt;
      return QCursor(picture);
    }
    default: return QCursor(Qt::ArrowCursor);
  }
}

void qt::show_screen_pointer() {
  if (!application_made()) return;
  if (overridden) QApplication::restoreOverrideCursor();
  std::optional<QCursor> cursor = cursor_of(screen_pointer, screen_icon);
  overridden = cursor.has_value();
  if (overridden) QApplication::setOverrideCursor(*cursor);
}

int16_t Screen::get_MousePointer() { return screen_pointer; }

void Screen::put_MousePointer(int16_t pointer) {
  screen_pointer = pointer;
  qt::show_screen_pointer();
}

const Picture &Screen::get_MouseIcon() { return screen_icon; }

void Screen::put_MouseIcon(Picture icon) {
  screen_icon = std::move(icon);
  qt::show_screen_pointer();
}

}  // namespace forms
