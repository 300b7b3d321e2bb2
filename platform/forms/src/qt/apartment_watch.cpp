// The watcher of the UI thread's apartment and the wait hook that runs Qt's loop.
#include "apartment_watch.h"

#include <poll.h>

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QSocketNotifier>
#include <QThread>
#include <cerrno>
#include <memory>
#include <utility>
#include <vector>

#include "com/apartment.h"

namespace forms::qt {
namespace {

bool is_input(QEvent::Type type) {
  switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::InputMethod:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
      return true;
    default:
      return false;
  }
}

bool readable(int fd) {
  pollfd one{fd, POLLIN, 0};
  int ready;
  while ((ready = ::poll(&one, 1, 0)) < 0 && errno == EINTR) {
  }
  return ready > 0;
}

class ApartmentWatch final : public QObject {
 public:
  explicit ApartmentWatch(int fd) : fd_(fd), notifier_(fd, QSocketNotifier::Read) {
    connect(&notifier_, &QSocketNotifier::activated, this, [this] { on_ready(); });
    QCoreApplication::instance()->installEventFilter(this);
  }
  ~ApartmentWatch() override { QCoreApplication::instance()->removeEventFilter(this); }

  int fd() const { return fd_; }

  // The apartment waits until its descriptor may be readable: Qt's loop runs meanwhile, without
  // user input inside a call.
  void wait(bool in_call) {
    if (readable(fd_)) return;
    Wait wait{in_call, level()};
    waits_.push_back(&wait);
    QEventLoop::ProcessEventsFlags flags = QEventLoop::WaitForMoreEvents;
    if (in_call) flags |= QEventLoop::ExcludeUserInputEvents;
    while (!wait.ready) QCoreApplication::processEvents(flags);
    waits_.pop_back();
    // What an enclosing wait waits for may have been served here: it looks again.
    wake_waits();
    if (in_call) release_held();
  }

 protected:
  // Input that reaches the UI while a call's wait runs Qt's loop is held until the wait ends.
  bool eventFilter(QObject *receiver, QEvent *event) override {
    Wait *wait = running_wait();
    if (wait == nullptr || !wait->in_call || !is_input(event->type())) return false;
    held_.emplace_back(receiver, std::unique_ptr<QEvent>(event->clone()));
    return true;
  }

 private:
  struct Wait {
    bool in_call;
    int level;  // the thread's loop level when the wait began
    bool ready = false;
  };

  static int level() { return QThread::currentThread()->loopLevel(); }

  // The innermost wait, when it is its own loop that runs now and not a modal one opened
  // inside it.
  Wait *running_wait() const {
    if (waits_.empty() || waits_.back()->level != level()) return nullptr;
    return waits_.back();
  }

  void on_ready() {
    if (Wait *wait = running_wait()) {
      wait->ready = true;  // the apartment serves once its wait returns
      return;
    }
    com::dispatch_ready();
    wake_waits();
  }

  void wake_waits() {
    for (Wait *wait : waits_) wait->ready = true;
  }

  void release_held() {
    std::vector<std::pair<QPointer<QObject>, std::unique_ptr<QEvent>>> held = std::move(held_);
    held_.clear();
    for (auto &[receiver, event] : held) {
      if (receiver) QCoreApplication::postEvent(receiver, event.release());
    }
  }

  int fd_;
  QSocketNotifier notifier_;
  std::vector<Wait *> waits_;
  std::vector<std::pair<QPointer<QObject>, std::unique_ptr<QEvent>>> held_;
};

}  // namespace

void watch_apartment() {
  static ApartmentWatch *watch = nullptr;
  int fd = com::apartment_fd();
  if (fd < 0 || (watch != nullptr && watch->fd() == fd)) return;
  delete watch;
  watch = new ApartmentWatch(fd);
  ApartmentWatch *installed = watch;
  com::set_wait_hook([installed](int, bool in_call) { installed->wait(in_call); });
}

}  // namespace forms::qt
