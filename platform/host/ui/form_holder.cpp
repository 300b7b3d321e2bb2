#include "form_holder.h"

#include <QResizeEvent>

#include "forms/application.h"
#include "forms/qt_host.h"

namespace host::ui {

FormHolder::FormHolder(forms::Form &form, QWidget *parent) : QWidget(parent), form_(form) {
  forms::qt_host::embed_form(form_, this);
}

void FormHolder::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  // The form's size is its outer size, frame included, though an embedded form shows none.
  form_.Move(0, 0, event->size().width() * forms::Screen::TwipsPerPixelX() + form_.border_width(),
             event->size().height() * forms::Screen::TwipsPerPixelY() + form_.border_height());
}

}  // namespace host::ui
