#include "page_widget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include "forms/qt_host.h"
#include "page_layout.h"

namespace htmlcontrol::ui {

using forms::qt_host::to_1252;

PageWidget::PageWidget(PageControl &control, QWidget *parent) : QScrollArea(parent), control_(&control) {
  setWidgetResizable(true);
  setFrameShape(QFrame::StyledPanel);
  setObjectName(QString::fromStdString(control.Name()));
  control.attach_page_view(this);
  page_loaded();
}

PageWidget::~PageWidget() {
  if (control_ != nullptr && control_->page_view() == this) control_->attach_page_view(nullptr);
}

void PageWidget::page_loaded() {
  if (control_ == nullptr) return;
  setFocusProxy(nullptr);  // the old page's fields go with it
  delete takeWidget();
  setWidget(build_page(control_->page(), fields_, nullptr));
  for (size_t index = 0; index < fields_.size(); ++index) {
    if (fields_[index] == nullptr) continue;
    connect_field(static_cast<int32_t>(index), fields_[index]);
    if (focusProxy() == nullptr) setFocusProxy(fields_[index]);  // the control's focus goes to its first field
  }
}

void PageWidget::values_changed() {
  if (control_ != nullptr) show_values(control_->page(), fields_);
}

// Only the user's own changes reach the page: the signals are those of user actions, and
// show_values holds every signal back while it puts the page's values on the widgets.
void PageWidget::connect_field(int32_t index, QWidget *widget) {
  if (auto *edit = qobject_cast<QLineEdit *>(widget)) {
    connect(edit, &QLineEdit::textEdited, this, [this, index](const QString &text) {
      if (control_ != nullptr) control_->user_type(index, to_1252(text));
    });
  } else if (auto *box = qobject_cast<QCheckBox *>(widget)) {
    connect(box, &QCheckBox::clicked, this, [this, index](bool checked) {
      if (control_ != nullptr) control_->user_check(index, checked);
    });
  } else if (auto *radio = qobject_cast<QRadioButton *>(widget)) {
    // A click checks the radio (a checked one stays checked) and unchecks the rest of its group.
    connect(radio, &QRadioButton::clicked, this, [this, index] {
      if (control_ != nullptr) control_->user_check(index, true);
    });
  } else if (auto *list = qobject_cast<QComboBox *>(widget)) {
    connect(list, &QComboBox::activated, this, [this, index](int option) {
      if (control_ != nullptr) control_->user_choose(index, option);
    });
  } else if (auto *area = qobject_cast<QPlainTextEdit *>(widget)) {
    connect(area, &QPlainTextEdit::textChanged, this, [this, index, area] {
      // Text boxes hold their lines with CR LF, as the forms read them.
      if (control_ != nullptr) control_->user_type(index, to_1252(area->toPlainText().replace("\n", "\r\n")));
    });
  } else if (auto *button = qobject_cast<QPushButton *>(widget)) {
    connect(button, &QPushButton::clicked, this, [this, index] {
      if (control_ != nullptr) control_->user_press(index);
    });
  }
}

}  // namespace htmlcontrol::ui
