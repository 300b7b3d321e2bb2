// The toolbar, status bar, progress bar and up-down control.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "com/variant.h"
#include "forms/control.h"
#include "forms/keyed_items.h"

namespace forms {

class ImageList;

inline constexpr int16_t tbr_default = 0;
inline constexpr int16_t tbr_separator = 3;

// A toolbar button: by key or position, as the common controls' collections are.
struct Button : KeyedItem {
  std::string ToolTipText{}, Caption{};
  com::Variant Image{};
  int16_t Style = tbr_default;
  bool Enabled = true, Visible = true;
};

class Toolbar : public Control {
 public:
  using Control::Control;
  // Adds at index (from 1; 0 for the end); 35602 when another button has the key.
  Button &add_button(int32_t index, const std::string &key, const std::string &tool_tip,
                     const com::Variant &image = com::Variant(), int16_t style = tbr_default);
  // By key or position (from 1); 35601 when there is none.
  Button &Buttons(const com::Variant &key_or_index);
  int32_t button_count() const { return buttons_.Count(); }
  ImageList *get_ImageList() const { return image_list_; }
  void put_ImageList(ImageList *images) { image_list_ = images, changed(); }
  std::function<void(Button &)> ButtonClick;
  // The pointer came over button index (from 1), or left the buttons (0).
  std::function<void(int32_t index)> ButtonHover;
  void user_hover_button(int32_t index) {
    if (ButtonHover) ButtonHover(index);
  }
  // A click on an enabled button fires ButtonClick.
  void user_click_button(const com::Variant &key_or_index);
  void button_changed() const { changed(); }

 private:
  KeyedItems<Button> buttons_;
  ImageList *image_list_ = nullptr;
};

inline constexpr int16_t sbr_text = 0;
inline constexpr int16_t sbr_caps = 1;
inline constexpr int16_t sbr_num = 2;
inline constexpr int16_t sbr_scroll = 4;

inline constexpr int16_t sbr_no_auto_size = 0;
inline constexpr int16_t sbr_spring = 1;
inline constexpr int16_t sbr_contents = 2;

struct Panel : KeyedItem {
  std::string Text{};
  int32_t Width = 1440;
  int16_t AutoSize = sbr_no_auto_size;
  int16_t Style = sbr_text;
};

class StatusBar : public Control {
 public:
  StatusBar(Container &parent, std::string name, int16_t index = -1);
  Panel &add_panel(const std::string &key = {}, const std::string &text = {});
  // By key or index (from 1); 35601 when there is none.
  Panel &Panels(const com::Variant &key_or_index);
  int32_t panel_count() const { return panels_.Count(); }
  void put_panel_text(const com::Variant &key_or_index, std::string text);
  // What a panel shows: its text, or the key state its style names.
  std::string shown(const Panel &panel) const;

 private:
  KeyedItems<Panel> panels_;
};

class ProgressBar : public Control {
 public:
  using Control::Control;
  float get_Min() const { return min_; }
  float get_Max() const { return max_; }
  float get_Value() const { return value_; }
  // 380 "Invalid property value" for a value outside Min .. Max, or Min not below Max.
  void put_Min(float value);
  void put_Max(float value);
  void put_Value(float value);
  void keep_design() override;
  void restore_design() override;

 private:
  float min_ = 0, max_ = 100, value_ = 0;
  float design_min_ = 0, design_max_ = 100, design_value_ = 0;
};

// An up-down (spin) control: a pair of arrows without a box of its own. Up steps by Increment
// towards Max, down towards Min; the delta notification comes first, with the step, and may
// refuse it. The notification comes at the ends of the range too, where the value stays.
class UpDown : public Control {
 public:
  using Control::Control;
  int32_t get_Value() const { return value_; }
  // Kept inside Min .. Max.
  void put_Value(int32_t value);
  int32_t Min = 0, Max = 10, Increment = 1;
  // Before a step of delta: refuse set to true keeps the value.
  std::function<void(int32_t delta, bool &refuse)> delta_notification;
  std::function<void()> Change;
  // The user pressed up (+1) or down (-1): a step of Increment, unless the notification refuses.
  void user_spin(int32_t direction);
  void keep_design() override;
  void restore_design() override;

 private:
  struct Range {
    int32_t value, min, max, increment;
  };
  int32_t value_ = 0;
  Range design_{};
};

}  // namespace forms
