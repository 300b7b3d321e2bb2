// The windows of forms, and the hooks through which the models reach them.
#include "form_view.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QWindow>

#include "control_widgets.h"
#include "cursors.h"
#include "forms/application.h"
#include "forms/dialog.h"
#include "forms/form.h"
#include "forms/intrinsic.h"
#include "menu_bar.h"
#include "text_1252.h"
#include "view_hooks.h"
#include "screen_pixels.h"

namespace forms {
namespace {

// A fixed dialog border gives Qt::Dialog, and other border styles give a plain window.
// CustomizeWindowHint turns off Qt's default decorations, so the title bar has just the buttons
// added here. Minimize and maximize each need ControlBox, their own property and a sizable border
// together.
Qt::WindowFlags flags_of(const Form &form) {
  Qt::WindowFlags flags = form.BorderStyle == border_fixed_dialog ? Qt::Dialog : Qt::Window;
  if (form.BorderStyle == border_none) flags |= Qt::FramelessWindowHint;
  flags |= Qt::WindowTitleHint | Qt::CustomizeWindowHint;
  if (form.ControlBox) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  if (form.ControlBox && form.MinButton && form.BorderStyle == border_sizable) flags |= Qt::WindowMinimizeButtonHint;
  if (form.ControlBox && form.MaxButton && form.BorderStyle == border_sizable) flags |= Qt::WindowMaximizeButtonHint;
  if (form.TopMost) flags |= Qt::WindowStaysOnTopHint;
  if (!form.ShowInTaskbar) flags |= Qt::Tool;
  return flags;
}

// A letter key's code is its upper-case letter, as the hot keys name it.
int32_t hot_key_modifiers(Qt::KeyboardModifiers modifiers) {
  int32_t found = 0;
  if (modifiers & Qt::AltModifier) found |= hot_key_alt;
  if (modifiers & Qt::ControlModifier) found |= hot_key_control;
  if (modifiers & Qt::ShiftModifier) found |= hot_key_shift;
  return found;
}

// A window of another program of the display that the form belongs to: only the X11 display
// knows foreign windows.
void follow_owner(QWidget &window, int32_t owner) {
  if (owner == 0 || QGuiApplication::platformName() != "xcb") return;
  // Asking for the id forces the native window into being; before that windowHandle() would be
  // null.
  window.winId();
  // The step through uint32_t keeps an id with its top bit set from being sign-extended into a
  // wider WId.
  if (QWindow *foreign = QWindow::fromWinId(static_cast<WId>(static_cast<uint32_t>(owner)))) {
    window.windowHandle()->setTransientParent(foreign);
  }
}

}  // namespace

// The order matters: the menu bar must exist before refresh_form reads its height, and the widgets
// before it sets the default button and tab order among them. Centring comes last because
// refresh_form first places the window at the form's own left and top.
FormView::FormView(Form &form) : QWidget(nullptr, flags_of(form)), form_(form), client_(new QWidget(this)) {
  form_.attach(this);
  menu_bar_ = std::make_unique<qt::MenuBar>(form_, this);
  make_widgets(form_, client_);
  for (auto &widget : widgets_) widget->apply();
  refresh_form();
  follow_owner(*this, form_.owner_window);
  // The signal covers the whole application, so focused() sorts out other windows. With this as
  // context, the connection ends with the window.
  QObject::connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) { focused(now); });
  qt::show_screen_pointer();
  const QWidget *owner = form_.owner() != nullptr ? form_.owner()->view() : nullptr;
  if (form_.StartUpPosition == start_centre_owner && owner != nullptr && owner->isVisible()) {
    // With the owner's centre at (500, 400) and a window of 300 by 200, whose own centre is (149,
    // 99), the top left goes to (351, 301). Without a visible owner, the branch below centres on
    // the primary screen instead.
    move(owner->frameGeometry().center() - rect().center());
  } else if (form_.StartUpPosition == start_centre_screen || form_.StartUpPosition == start_centre_owner) {
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
      QRect area = screen->availableGeometry();
      move(area.center() - rect().center());
    }
  }
}

FormView::~FormView() {
  end_modal();
  release();
}

// May run twice, from views::drop and again from the destructor: released_ keeps the second call
// from touching form_. The form is detached only while this is still its view.
void FormView::release() {
  widgets_.clear();
  menu_bar_.reset();
  if (!released_ && form_.view() == this) form_.attach(nullptr);
  released_ = true;
}

void FormView::make_widgets(const Container &container, QWidget *parent) {
  for (Control *control : container.controls()) {
    std::unique_ptr<qt::ControlWidget> made = qt::make_control_widget(*control, parent);
    QWidget *shown = made ? made->widget() : nullptr;
    if (made) {
      // winId() makes the widget native at once, so the control has its handle before it is ever
      // shown.
      control->set_native_handle(static_cast<int32_t>(shown->winId()));
      widgets_.push_back(std::move(made));
    }
    // A container without a widget of its own passes its parent on, so its children still appear.
    if (auto *inner = dynamic_cast<const Container *>(control)) make_widgets(*inner, shown != nullptr ? shown : parent);
  }
}

QWidget *FormView::widget_of(const Control &control) const {
  for (const auto &widget : widgets_) {
    if (&widget->control() == &control) return widget->widget();
  }
  return nullptr;
}

void FormView::refresh_form() {
  if (released_) return;
  // While this is set, a resizeEvent caused by setGeometry still lays out the window but is not
  // reported to the form as the user's resize.
  refreshing_ = true;
  setWindowTitle(qt::from_1252(form_.caption_));
  // The scale height covers only the client area, so the bar is added: 3000 twips at 15 per pixel
  // is 200, and with a bar of 22 the window is 222 high. resizeEvent takes the bar off again.
  setGeometry(pixels_x(form_.left_), pixels_y(form_.top_), pixels_x(form_.get_ScaleWidth()),
              pixels_y(form_.get_ScaleHeight()) + menu_bar_->height());
  lay_out();
  setEnabled(form_.enabled_);
  for (const auto &widget : widgets_) {
    if (auto *button = qobject_cast<QPushButton *>(widget->widget())) button->setDefault(&widget->control() == form_.default_button());
  }
  apply_tab_order();
  refreshing_ = false;
}

void FormView::lay_out() {
  int bar = menu_bar_->height();
  menu_bar_->widget()->setVisible(bar > 0);
  menu_bar_->widget()->setGeometry(0, 0, width(), bar);
  client_->setGeometry(0, bar, width(), height() - bar);
}

// A label takes no focus: its access key gives it to the next control of the tab order that does.
void FormView::apply_tab_order() {
  QWidget *previous = nullptr;
  std::vector<QLabel *> labels;
  for (Control *control : form_.tab_order()) {
    QWidget *shown = widget_of(*control);
    if (shown == nullptr) continue;
    if (auto *label = qobject_cast<QLabel *>(shown)) {
      // Clears the buddy of an earlier pass, so a label with no focusable control after it ends up
      // with none.
      label->setBuddy(nullptr);
      labels.push_back(label);
      continue;
    }
    if (shown->focusPolicy() == Qt::NoFocus) continue;
    // Labels in a row share the next focusable control as their buddy.
    for (QLabel *label : labels) label->setBuddy(shown);
    labels.clear();
    if (previous != nullptr) QWidget::setTabOrder(previous, shown);
    previous = shown;
  }
}

void FormView::focused(QWidget *widget) {
  if (released_ || widget == nullptr || widget->window() != this) return;
  for (const auto &shown : widgets_) {
    // make_widgets stores a container before its children, so when several widgets enclose the
    // focus, the innermost control is set active last.
    if (shown->widget() == widget || shown->widget()->isAncestorOf(widget)) form_.set_active(&shown->control());
  }
}

// Blocks in a loop of its own until end_modal quits it. The form's idle work runs each time the
// event dispatcher is about to wait, unless the form has been released.
void FormView::run_modal() {
  setWindowModality(Qt::ApplicationModal);
  show();
  QEventLoop loop;
  loops_.push_back(&loop);
  QMetaObject::Connection idle = QObject::connect(QAbstractEventDispatcher::instance(),
                                                  &QAbstractEventDispatcher::aboutToBlock, this, [this] {
                                                    if (!released_) form_.idle();
                                                  });
  loop.exec();
  QObject::disconnect(idle);
  // The loop is a local, so its pointer must leave loops_ before this returns, or end_modal would
  // reach a dead loop.
  std::erase(loops_, &loop);
  setWindowModality(Qt::NonModal);
}

void FormView::end_modal() {
  for (QEventLoop *loop : loops_) loop->quit();
}

void FormView::closeEvent(QCloseEvent *event) {
  // The form decides: Form_QueryUnload may keep it open; an unload drops this window.
  event->ignore();
  if (!released_) form_.user_close();
}

void FormView::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  if (released_) return;
  lay_out();
  if (refreshing_) return;
  int client_height = height() - menu_bar_->height();
  // Goes from client pixels back to the form's outer size in twips: 400 pixels at 15 twips is
  // 6000, plus the border width.
  form_.user_resize(width() * Screen::TwipsPerPixelX() + form_.border_width(),
                    client_height * Screen::TwipsPerPixelY() + form_.border_height());
}

void FormView::keyPressEvent(QKeyEvent *event) {
  if (released_) return QWidget::keyPressEvent(event);
  // Enter and Escape go straight to the form; other keys are tried as hot keys, and those the form
  // does not take fall through to Qt.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) form_.user_key_enter();
  else if (event->key() == Qt::Key_Escape) form_.user_key_escape();
  else if (!form_.user_key(hot_key_modifiers(event->modifiers()), event->key())) QWidget::keyPressEvent(event);
}

namespace views {

std::vector<Form *> &modal_forms() {
  static std::vector<Form *> running;
  return running;
}

void show(Form &form) {
  if (!ensure_application()) return;
  // The new view needs no owner here: its constructor attaches it to the form, where form.view()
  // finds it next time.
  FormView *view = form.view() != nullptr ? form.view() : new FormView(form);
  view->show();
  view->raise();
}

void hide(Form &form) {
  if (FormView *view = form.view()) {
    view->end_modal();
    view->hide();
  }
}

// Releasing first cuts the window's ties to the form, so the form may be shown again in a new
// window while the old one awaits deletion.
void drop(Form &form) {
  if (FormView *view = form.view()) {
    view->end_modal();
    view->hide();
    view->release();
    // Later: the unload may come from a handler of one of the window's own widgets.
    view->deleteLater();
  }
}

// Deletes at once, unlike drop, so it must not run inside a handler of the window's own widgets.
// Without a view it does nothing.
void destroy(Form &form) { delete form.view(); }

void form_changed(Form &form) {
  if (FormView *view = form.view()) view->refresh_form();
}

void run_modal(Form &form) {
  if (!ensure_application()) return;
  FormView *view = form.view() != nullptr ? form.view() : new FormView(form);
  view->run_modal();
}

}  // namespace views
}  // namespace forms

namespace forms {

bool save_picture(Form &form, const std::string &png_path) {
  // Lets pending events run first, so that the picture shows the form's current state.
  DoEvents();
  FormView *view = form.view();
  if (view == nullptr || !view->isVisible()) return false;
  return view->grab().save(QString::fromLocal8Bit(png_path.c_str()), "PNG");
}

}  // namespace forms
