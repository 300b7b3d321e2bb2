/*
 * Hands the forms layer one factory that serves both HTML control kinds, and the controls a
 * function that finds a page's size by building its widgets without showing them.
 */
#include "htmlcontrol_ui/page_views.h"

#include <memory>

#include "forms/qt_host.h"
#include "htmlcontrol/QorvHTMLForm.h"
#include "htmlcontrol/QorvWebForm.h"
#include "page_layout.h"
#include "page_widget.h"

namespace htmlcontrol::ui {
namespace {

QWidget *make_page_widget(forms::HostedControl &control, QWidget *parent) {
  // A control that is not a PageControl gets no widget.
  auto *page = dynamic_cast<PageControl *>(&control);
  return page == nullptr ? nullptr : new PageWidget(*page, parent);
}

// The page laid out in a widget that is never shown.
ContentSize measure(const Document &page) {
  std::vector<QWidget *> fields;
  std::unique_ptr<QWidget> content(build_page(page, fields, nullptr));
  // Applies the style first, since it can change fonts and with them the size hint.
  content->ensurePolished();
  QSize size = content->sizeHint();
  return ContentSize{size.width(), size.height()};
}

}  // namespace

void register_page_views() {
  forms::qt_host::register_factory(QorvHTMLForm::kind_name, make_page_widget);
  forms::qt_host::register_factory(QorvWebForm::kind_name, make_page_widget);
  set_content_measure(measure);
}

}  // namespace htmlcontrol::ui
