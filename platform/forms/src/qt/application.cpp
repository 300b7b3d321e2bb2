// The lazy Qt application, the screen and text metrics.
#include "forms/application.h"

#include <poll.h>

#include <QApplication>
#include <QEventLoop>
#include <QFontMetrics>
#include <QScreen>
#include <QSocketNotifier>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <thread>

#include "apartment_watch.h"
#include "com/error.h"
#include "dialogs.h"
#include "fonts.h"
#include "text_1252.h"
#include "view_hooks.h"

namespace forms {
namespace {

std::atomic<bool> application_exists{false};
std::thread::id ui_thread;

// A variable set to an empty string counts as not set.
bool set(const char *variable) {
  const char *value = std::getenv(variable);
  return value != nullptr && *value != '\0';
}

// Matches by prefix, so a platform name followed by options counts too.
bool offscreen() {
  const char *platform = std::getenv("QT_QPA_PLATFORM");
  if (platform == nullptr) return false;
  std::string_view name(platform);
  return name.rfind("offscreen", 0) == 0 || name.rfind("minimal", 0) == 0;
}

bool &forced() {
  static bool force = false;
  return force;
}

TextMetric &metric() {
  static TextMetric replaced;
  return replaced;
}

}  // namespace

bool has_display() { return set("QT_QPA_PLATFORM") || set("DISPLAY") || set("WAYLAND_DISPLAY"); }

bool application_made() { return application_exists.load(); }

// Returns false, and makes nothing, when there is no display. Once the application exists, a call
// from another thread raises an error, and a call from the UI thread renews the apartment watch if
// the descriptor has changed.
bool ensure_application() {
  if (application_exists.load()) {
    views::check_ui_thread();
    qt::watch_apartment();
    return true;
  }
  if (!has_display()) return false;
  // Static because QApplication keeps references to argc and argv for its whole life.
  static int argc = 1;
  static char name[] = "quorvane";
  static char *argv[] = {name, nullptr};
  // Made once and kept: the process's windows live as long as it does.
  new QApplication(argc, argv);
  // Stored before the flag, so a thread that sees the flag set also sees the right id.
  ui_thread = std::this_thread::get_id();
  application_exists.store(true);
  qt::watch_apartment();
  return true;
}

void views::check_ui_thread() {
  if (application_exists.load() && std::this_thread::get_id() != ui_thread) com::raise(com::err::invalid_call);
}

bool dialogs_answer() { return forced() || (has_display() && !offscreen()); }

void force_dialogs(bool answer) {
  forced() = answer;
  qt::install_dialogs(dialogs_answer());
}

void DoEvents() {
  if (!application_exists.load()) return;
  views::check_ui_thread();
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void wait_pumping(int fd) {
  // Without an application there is no loop to run, so the thread blocks in poll, and starts again
  // when a signal interrupts it.
  if (!ensure_application()) {
    pollfd one{fd, POLLIN, 0};
    while (::poll(&one, 1, -1) < 0 && errno == EINTR) {
    }
    return;
  }
  QEventLoop loop;
  QSocketNotifier notifier(fd, QSocketNotifier::Read);
  QObject::connect(&notifier, &QSocketNotifier::activated, &loop, &QEventLoop::quit);
  pollfd one{fd, POLLIN, 0};
  // A descriptor that is already readable needs no loop. Later data wakes the notifier, which
  // quits the loop.
  if (::poll(&one, 1, 0) > 0) return;
  loop.exec();
}

void Beep() {
  if (ensure_application()) QApplication::beep();
}

int32_t Screen::TwipsPerPixelX() {
  if (!ensure_application()) return 15;
  QScreen *screen = QGuiApplication::primaryScreen();
  // A twip is 1/1440 inch: 96 dots per inch give 15, 120 give 12. The fallback of 15 is thus a
  // screen of 96.
  return screen == nullptr ? 15 : static_cast<int32_t>(std::lround(1440.0 / screen->logicalDotsPerInchX()));
}

int32_t Screen::TwipsPerPixelY() {
  if (!ensure_application()) return 15;
  QScreen *screen = QGuiApplication::primaryScreen();
  return screen == nullptr ? 15 : static_cast<int32_t>(std::lround(1440.0 / screen->logicalDotsPerInchY()));
}

int32_t Screen::Width() {
  if (!ensure_application() || QGuiApplication::primaryScreen() == nullptr) return 1024 * 15;
  return QGuiApplication::primaryScreen()->geometry().width() * TwipsPerPixelX();
}

int32_t Screen::Height() {
  if (!ensure_application() || QGuiApplication::primaryScreen() == nullptr) return 768 * 15;
  return QGuiApplication::primaryScreen()->geometry().height() * TwipsPerPixelY();
}

int32_t text_width(const std::string &text, const Font &font) {
  if (metric()) return metric()(text, font);
  if (!ensure_application()) {
    // Without a display: half the font's size per character, a fair average of proportional faces.
    return static_cast<int32_t>(std::lround(static_cast<double>(text.size()) * font.Size * 10.0));
  }
  return QFontMetrics(qt::font_of(font)).horizontalAdvance(qt::from_1252(text)) *
         Screen::TwipsPerPixelX();
}

void set_text_metric(TextMetric replacement) { metric() = std::move(replacement); }

}  // namespace forms
