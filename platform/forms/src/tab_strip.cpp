/*
 * Keeps the selected index at -1 or inside the list of tabs; a user's pick only raises TabClick,
 * and the index moves only through put_SelectedIndex or set_tabs.
 */
#include "forms/tab_strip.h"

namespace forms {

void TabStrip::set_tabs(std::vector<std::string> tabs) {
  tabs_ = std::move(tabs);
  if (selected_ >= static_cast<int32_t>(tabs_.size())) selected_ = static_cast<int32_t>(tabs_.size()) - 1;
  changed();
}

void TabStrip::put_SelectedIndex(int32_t index) {
  selected_ = index >= 0 && index < static_cast<int32_t>(tabs_.size()) ? index : -1;
  changed();
}

void TabStrip::user_select(int32_t index) {
  if (!get_Enabled() || index < 0 || index >= static_cast<int32_t>(tabs_.size())) return;
  if (TabClick) TabClick(index);
}

}  // namespace forms
