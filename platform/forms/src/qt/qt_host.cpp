// The factories of hosted controls' widgets.
#include "forms/qt_host.h"

#include <map>

#include "forms/application.h"
#include "qt/form_view.h"
#include "qt/hosted_widgets.h"
#include "qt/text_1252.h"

namespace forms::qt_host {
namespace {

std::map<std::string, WidgetFactory> &factories() {
  // Made at the first call, so factories may register even while other static objects are being
  // set up.
  static std::map<std::string, WidgetFactory> registered;
  return registered;
}

}  // namespace

QWidget *embed_form(Form &form, QWidget *parent) {
  ensure_application();
  form.ensure_loaded();
  FormView *view = form.view() != nullptr ? form.view() : new FormView(form);
  // Turns the top-level window into a child of parent. Qt hides a widget when its parent changes,
  // hence the show() below.
  view->setParent(parent, Qt::Widget);
  view->refresh_form();
  view->show();
  return view;
}

// A second registration of the same kind replaces the first.
void register_factory(const std::string &kind, WidgetFactory factory) { factories()[kind] = std::move(factory); }

QString from_1252(std::string_view bytes) { return qt::from_1252(bytes); }
std::string to_1252(const QString &text) { return qt::to_1252(text); }

}  // namespace forms::qt_host

namespace forms::qt {

QWidget *make_hosted_widget(HostedControl &control, QWidget *parent) {
  auto &registered = qt_host::factories();
  auto found = registered.find(control.kind());
  QWidget *made = found == registered.end() ? nullptr : found->second(control, parent);
  // A kind without a factory and a factory that returns nullptr both end in a plain widget, so the
  // caller gets one either way.
  return made != nullptr ? made : new QWidget(parent);
}

}  // namespace forms::qt
