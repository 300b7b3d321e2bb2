// A place in the workbench's window that shows one form (the pane's or a frame's), which fills
// it and follows its size.
#pragma once

#include <QWidget>

#include "forms/form.h"

namespace host::ui {

class FormHolder final : public QWidget {
 public:
  FormHolder(forms::Form &form, QWidget *parent);
  forms::Form &form() const { return form_; }

 protected:
  void resizeEvent(QResizeEvent *event) override;

 private:
  forms::Form &form_;
};

}  // namespace host::ui
