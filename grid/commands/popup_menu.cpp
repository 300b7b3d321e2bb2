/*
 * Keeps one permanent first item and a vector of loaded ones under a single hidden menu, handing
 * out references to either by index.
 */
#include "commands/popup_menu.h"

namespace qorvgrid {

GridPopupMenu::GridPopupMenu(forms::Container &surface)
    : mnuPopup(surface, "mnuPopup"), surface_(surface), first_(surface, "mnuPopupItems", 0) {
  // A popup only: the menu itself is never shown in place.
  mnuPopup.put_Visible(false);
  mnuPopup.add(first_);
}

forms::Menu &GridPopupMenu::item(int16_t index) {
  // Index 1 is loaded_[0]; an index past the last loaded item makes at() throw.
  return index == 0 ? first_ : *loaded_.at(static_cast<size_t>(index - 1));
}

void GridPopupMenu::UnloadItems() { loaded_.clear(); }

forms::Menu &GridPopupMenu::LoadItem() {
  const auto index = static_cast<int16_t>(loaded_.size() + 1);
  loaded_.push_back(std::make_unique<forms::Menu>(surface_, "mnuPopupItems", index));
  mnuPopup.add(*loaded_.back());
  return *loaded_.back();
}

}  // namespace qorvgrid
