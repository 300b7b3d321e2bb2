// Dialog templates kept as data: a dialog's caption, size and items, each item a control of a
// kind placed in dialog units. A deliverable registers its templates once; dialogs find them by
// id. Dialog units convert to pixels with the base units of MS Sans Serif 8 (6 x 13 pixels), so
// a dialog has the same geometry with or without a display.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace forms {

enum class ItemKind {
  label,
  group_box,
  edit,
  combo,           // an edit with a list
  drop_down_list,  // a list alone
  check_box,
  three_state,     // a check box that cycles clear, checked, indeterminate
  radio,
  push_button,
  spin,
  placeholder,     // an invisible static that marks a rectangle
  grid,
};

// Item flags, to be added.
inline constexpr uint32_t item_group_start = 1;
inline constexpr uint32_t item_disabled = 2;
inline constexpr uint32_t item_read_only = 4;
inline constexpr uint32_t item_hidden = 8;
inline constexpr uint32_t item_sorted = 16;
inline constexpr uint32_t item_sunken = 32;

struct ItemTemplate {
  int32_t id = 0;
  ItemKind kind = ItemKind::label;
  std::string text{};
  int32_t x = 0, y = 0, cx = 0, cy = 0;  // dialog units
  uint32_t flags = 0;
};

struct DialogTemplate {
  int32_t id = 0;
  std::string caption{};
  int32_t cx = 0, cy = 0;  // dialog units
  std::vector<ItemTemplate> items{};
};

// Registers a template, replacing one of the same id.
void register_dialog_template(DialogTemplate dialog);
// The template of id, or nullptr.
const DialogTemplate *find_dialog_template(int32_t id);

// Dialog units to pixels, horizontally and vertically.
constexpr int32_t dialog_x_pixels(int32_t units) { return units * 6 / 4; }
constexpr int32_t dialog_y_pixels(int32_t units) { return units * 13 / 8; }

}  // namespace forms
