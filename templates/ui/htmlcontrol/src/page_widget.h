// The widget of an HTML control: its page, scrolling when the page is larger than the control,
// mirroring the page's fields both ways.
#pragma once

#include <QScrollArea>
#include <vector>

#include "htmlcontrol/page_control.h"

namespace htmlcontrol::ui {

class PageWidget final : public QScrollArea, public PageView {
 public:
  PageWidget(PageControl &control, QWidget *parent);
  ~PageWidget() override;
  PageWidget(const PageWidget &) = delete;
  PageWidget &operator=(const PageWidget &) = delete;

  void page_loaded() override;
  void values_changed() override;
  void forget() override { control_ = nullptr; }

 private:
  void connect_field(int32_t index, QWidget *widget);

  PageControl *control_;
  std::vector<QWidget *> fields_;
};

}  // namespace htmlcontrol::ui
