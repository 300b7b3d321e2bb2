// The Qt window of a form: made when the form is first shown, dropped at its unload; a widget
// for each control mirrors the control both ways.
#pragma once

#include <QEventLoop>
#include <QWidget>
#include <memory>
#include <vector>

#include "forms/control.h"

namespace forms {

class Form;

namespace qt {
class ControlWidget;
class MenuBar;
}

class FormView final : public QWidget {
 public:
  explicit FormView(Form &form);
  ~FormView() override;

  Form &form() const { return form_; }
  // Mirrors the form's caption, geometry, enabling, menu bar, tab order and default button.
  void refresh_form();
  // Runs a loop until the form is hidden.
  void run_modal();
  void end_modal();
  // Lets go of the form and its controls before the window itself goes.
  void release();
  // The widget that shows control, or nullptr.
  QWidget *widget_of(const Control &control) const;

 protected:
  void closeEvent(QCloseEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;

 private:
  void make_widgets(const Container &container, QWidget *parent);
  void lay_out();
  void apply_tab_order();
  // The focus moved to widget: the form's ActiveControl follows.
  void focused(QWidget *widget);
  Form &form_;
  // The client area, below the menu bar: the controls' widgets are inside it.
  QWidget *client_;
  std::unique_ptr<qt::MenuBar> menu_bar_;
  std::vector<std::unique_ptr<qt::ControlWidget>> widgets_;
  std::vector<QEventLoop *> loops_;
  bool refreshing_ = false, released_ = false;
};

}  // namespace forms
