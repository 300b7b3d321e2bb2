// The toolbar, status bar, progress bar and up-down control.
#include "forms/common_controls.h"

#include <algorithm>
#include <cstdint>

#include "com/basic.h"
#include "com/error.h"
#include "forms/image_list.h"
#include "property_errors.h"

namespace forms {
Button &Toolbar::add_button(int32_t index, const std::string &key, const std::string &tool_tip,
                            const com::Variant &image, int16_t style) {
  // Positions count from 1, and 0 means the end: with three buttons, 0 and 4 both append, while 2
  // inserts at offset 1.
  if (index < 0 || index > button_count() + 1) com::raise(com::err::invalid_call);
  // The key and the image are looked up before the insert, so that an error raised by either
  // lookup leaves no half-made button behind.
  buttons_.check_unused(key);
  if (image_list_ != nullptr && !image.is_empty()) image_list_->get_ListImages().Item(image);
  Button &made = buttons_.insert(index == 0 ? static_cast<size_t>(button_count()) : static_cast<size_t>(index - 1), key);
  made.ToolTipText = tool_tip, made.Image = image, made.Style = style;
  changed();
  return made;
}

Button &Toolbar::Buttons(const com::Variant &key_or_index) { return buttons_.Item(key_or_index); }

void Toolbar::user_click_button(const com::Variant &key_or_index) {
  Button &button = Buttons(key_or_index);
  // The button is looked up before this test, so the key is resolved even on a disabled toolbar.
  // Separators sit in the collection but do not click.
  if (!get_Enabled() || !button.Enabled || !button.Visible || button.Style == tbr_separator) return;
  if (ButtonClick) ButtonClick(button);
}

StatusBar::StatusBar(Container &parent, std::string name, int16_t index) : Control(parent, std::move(name), index) {
  // Not through add_panel, which would load the form being made.
  panels_.insert(0, "");
}

Panel &StatusBar::add_panel(const std::string &key, const std::string &text) {
  Panel &panel = panels_.insert(static_cast<size_t>(panel_count()), key);
  panel.Text = text;
  changed();
  return panel;
}

Panel &StatusBar::Panels(const com::Variant &key_or_index) { return panels_.Item(key_or_index); }

void StatusBar::put_panel_text(const com::Variant &key_or_index, std::string text) {
  Panels(key_or_index).Text = std::move(text);
  changed();
}

// The three key styles show a fixed label; the panel's Text stays stored but is not shown.
std::string StatusBar::shown(const Panel &panel) const {
  switch (panel.Style) {
    case sbr_caps: return "CAPS";
    case sbr_num: return "NUM";
    case sbr_scroll: return "SCRL";
    default: return panel.Text;
  }
}

void ProgressBar::put_Min(float value) {
  if (value >= max_) com::raise(invalid_property_value);
  min_ = value;
  // A value below the new minimum is pulled up to it: in 0 to 100 with a value of 10, a minimum of
  // 20 makes the value 20.
  value_ = std::max(value_, min_);
  changed();
}

void ProgressBar::put_Max(float value) {
  if (value <= min_) com::raise(invalid_property_value);
  max_ = value;
  value_ = std::min(value_, max_);
  changed();
}

void ProgressBar::put_Value(float value) {
  // The negated range test also refuses NaN, which fails both comparisons.
  if (!(value >= min_ && value <= max_)) com::raise(invalid_property_value);
  value_ = value;
  changed();
}

void ProgressBar::keep_design() {
  Control::keep_design();
  design_min_ = min_, design_max_ = max_, design_value_ = value_;
}

void ProgressBar::restore_design() {
  Control::restore_design();
  // Assigned directly, since the setters would check a bound against one not yet restored and
  // could raise.
  min_ = design_min_, max_ = design_max_, value_ = design_value_;
}

void UpDown::put_Value(int32_t value) {
  // Min may lie above Max, so the ends are sorted first. A value that clamps to the present one
  // ends quietly: at 10 in 0 to 10, putting 15 fires no Change.
  int32_t low = std::min(Min, Max), high = std::max(Min, Max);
  int32_t kept = std::clamp(value, low, high);
  if (kept == value_) return;
  value_ = kept;
  changed();
  fire(Change);
}

void UpDown::user_spin(int32_t direction) {
  if (!get_Enabled()) return;
  // A positive direction moves towards Max: with Min 10, Max 0 and Increment 1, direction 1 gives
  // a delta of -1.
  int32_t delta = direction * Increment * (Max < Min ? -1 : 1);
  bool refuse = false;
  if (delta_notification) delta_notification(delta, refuse);
  if (refuse) return;
  // In 64 bits, so that a step past the ends of a wide range stops there.
  int64_t stepped = std::clamp<int64_t>(int64_t{value_} + delta, INT32_MIN, INT32_MAX);
  put_Value(static_cast<int32_t>(stepped));
}

void UpDown::keep_design() {
  Control::keep_design();
  design_ = Range{value_, Min, Max, Increment};
}

void UpDown::restore_design() {
  Control::restore_design();
  value_ = design_.value, Min = design_.min, Max = design_.max, Increment = design_.increment;
}

}  // namespace forms
