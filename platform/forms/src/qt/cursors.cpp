// Mouse pointers. The screen's pointer overrides every window's while it is not the default; it
// may be set before the UI is made, and shows from the first window on. A server's worker thread
// may set it too: the UI thread then puts it on.
#include "cursors.h"

#include <QApplication>
#include <QThread>
#include <atomic>
#include <mutex>

#include "control_widgets.h"
#include "forms/application.h"

namespace forms {
namespace {

std::atomic<int16_t> screen_pointer{pointer_default};
std::mutex icon_lock;
Picture screen_icon;
bool overridden = false;  // on the UI thread only

Picture icon() {
  std::lock_guard<std::mutex> hold(icon_lock);
  return screen_icon;
}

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
  if (QThread::currentThread() != qApp->thread()) {
    QMetaObject::invokeMethod(qApp, [] { show_screen_pointer(); }, Qt::QueuedConnection);
    return;
  }
  if (overridden) QApplication::restoreOverrideCursor();
  std::optional<QCursor> cursor = cursor_of(screen_pointer.load(), icon());
  overridden = cursor.has_value();
  if (overridden) QApplication::setOverrideCursor(*cursor);
}

int16_t Screen::get_MousePointer() { return screen_pointer; }

void Screen::put_MousePointer(int16_t pointer) {
  screen_pointer = pointer;
  qt::show_screen_pointer();
}

Picture Screen::get_MouseIcon() { return icon(); }

void Screen::put_MouseIcon(Picture picture) {
  {
    std::lock_guard<std::mutex> hold(icon_lock);
    screen_icon = std::move(picture);
  }
  qt::show_screen_pointer();
}

}  // namespace forms
