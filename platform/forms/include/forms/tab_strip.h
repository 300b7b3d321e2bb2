// One row of tabs. The user's choice of a tab goes to TabClick; the owner decides whether the
// selection follows.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "forms/control.h"

namespace forms {

class TabStrip : public Control {
 public:
  using Control::Control;
  const std::vector<std::string> &tabs() const { return tabs_; }
  void set_tabs(std::vector<std::string> tabs);
  int32_t get_SelectedIndex() const { return selected_; }
  // -1 for none; no event.
  void put_SelectedIndex(int32_t index);

  std::function<void(int32_t index)> TabClick;
  void user_select(int32_t index);

 private:
  std::vector<std::string> tabs_;
  int32_t selected_ = -1;
};

}  // namespace forms
