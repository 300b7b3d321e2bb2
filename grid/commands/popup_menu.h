// The grid's popup menu: mnuPopup holding the item group mnuPopupItems, whose item 0 is there
// from the start and whose items 1 and above are loaded at each build and unloaded at the next.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "forms/intrinsic.h"

namespace qorvgrid {

class GridPopupMenu {
 public:
  explicit GridPopupMenu(forms::Container &surface);
  forms::Menu mnuPopup;
  // The item of an index; the caller keeps to the items there are.
  forms::Menu &item(int16_t index);
  int16_t item_count() const { return static_cast<int16_t>(loaded_.size() + 1); }
  // Unloads the items 1 and above.
  void UnloadItems();
  // Loads the next item at the end, its Click left to the caller.
  forms::Menu &LoadItem();

 private:
  forms::Container &surface_;
  forms::Menu first_;
  std::vector<std::unique_ptr<forms::Menu>> loaded_;
};

}  // namespace qorvgrid
