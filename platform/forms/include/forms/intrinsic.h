// The intrinsic controls: Label, TextBox, CommandButton, CheckBox, OptionButton, Frame, ListBox,
// ComboBox and Menu. Texts are Windows-1252 bytes; '&' in a caption marks the access key.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "forms/control.h"

namespace forms {

// A control with a caption (label, button, check box, option button, frame).
class CaptionedControl : public Control {
 public:
  using Control::Control;
  const std::string &get_Caption() const { return caption_; }
  void put_Caption(std::string caption);
  void keep_design() override;
  void restore_design() override;

 private:
  std::string caption_, design_caption_;
};

class Label : public CaptionedControl {
 public:
  using CaptionedControl::CaptionedControl;
};

class CommandButton : public CaptionedControl {
 public:
  using CaptionedControl::CaptionedControl;
};

inline constexpr int16_t vb_unchecked = 0;
inline constexpr int16_t vb_checked = 1;
inline constexpr int16_t vb_grayed = 2;

class CheckBox : public CaptionedControl {
 public:
  using CaptionedControl::CaptionedControl;
  int16_t get_Value() const { return value_; }
  // 380 for another value than 0, 1 or 2; a change fires Click, as Basic does.
  void put_Value(int16_t value);
  // The user's click toggles checked and unchecked, then fires Click.
  void user_click() override;
  void keep_design() override;
  void restore_design() override;

 private:
  int16_t value_ = vb_unchecked, design_value_ = vb_unchecked;
};

// Option buttons of one group in one container exclude one another.
class OptionButton : public CaptionedControl {
 public:
  using CaptionedControl::CaptionedControl;
  // The buttons of a container that share the number form one group.
  int16_t Group = 0;
  bool get_Value() const { return value_; }
  void put_Value(bool value);
  void user_click() override;
  void keep_design() override;
  void restore_design() override;

 private:
  bool value_ = false, design_value_ = false;
};

class Frame : public CaptionedControl, public Container {
 public:
  using CaptionedControl::CaptionedControl;
  Form &owning_form() override { return form(); }
};

// The colour of a control's text as the system gives it (its window text).
inline constexpr int32_t default_fore_color = static_cast<int32_t>(0x80000008u);

class TextBox : public Control {
 public:
  using Control::Control;
  // default_fore_color, or 0x00BBGGRR.
  int32_t get_ForeColor() const { return fore_color_; }
  void put_ForeColor(int32_t colour);
  const std::string &get_Text() const { return text_; }
  // Cut to MaxLength when one is set; fires Change when the text differs.
  void put_Text(std::string text);
  bool MultiLine = false;
  bool Locked = false;
  int32_t MaxLength = 0;
  int32_t get_SelStart() const { return sel_start_; }
  void put_SelStart(int32_t start);
  int32_t get_SelLength() const { return sel_length_; }
  void put_SelLength(int32_t length);
  std::string get_SelText() const;
  // Replaces the selection, the caret after the new text.
  void put_SelText(const std::string &text);

  std::function<void()> Change;
  // The user typed: the text becomes text (nothing happens when the box is locked).
  void user_type(std::string text);
  void keep_design() override;
  void restore_design() override;

 private:
  std::string text_, design_text_;
  int32_t sel_start_ = 0, sel_length_ = 0;
  int32_t fore_color_ = default_fore_color;
};

// The list of a list box or combo box: items with their ItemData, one selected (ListIndex, -1
// for none).
class ListControl : public Control {
 public:
  using Control::Control;
  // Adds at index, or at the end when index is -1; 5 for an index past the end.
  void AddItem(std::string item, int32_t index = -1);
  // 5 for an index outside the list.
  void RemoveItem(int32_t index);
  void Clear();
  // 381 for an index outside the list.
  const std::string &List(int32_t index) const;
  void put_List(int32_t index, std::string item);
  int32_t ItemData(int32_t index) const;
  void put_ItemData(int32_t index, int32_t data);
  int32_t ListCount() const { return static_cast<int32_t>(items_.size()); }
  int32_t get_ListIndex() const { return list_index_; }
  // Fires Click when the selection changes; 380 for an index outside -1 .. ListCount - 1.
  void put_ListIndex(int32_t index);
  // The user chose item index: it becomes ListIndex (Click), and a double click fires DblClick.
  void user_choose(int32_t index);
  void keep_design() override;
  void restore_design() override;

 protected:
  virtual void selected() {}

 private:
  struct Item {
    std::string text;
    int32_t data = 0;
  };
  const Item &item(int32_t index) const;
  std::vector<Item> items_, design_items_;
  int32_t list_index_ = -1;
};

class ListBox : public ListControl {
 public:
  using ListControl::ListControl;
};

inline constexpr int16_t combo_dropdown = 0;
inline constexpr int16_t combo_dropdown_list = 2;

class ComboBox : public ListControl {
 public:
  using ListControl::ListControl;
  int16_t Style = combo_dropdown;
  // The edit text; in a drop-down list, the selected item's.
  const std::string &get_Text() const { return text_; }
  // In a drop-down list the text must be an item's (it becomes ListIndex), else 383.
  void put_Text(std::string text);
  std::function<void()> Change;
  void user_type(std::string text);
  void keep_design() override;
  void restore_design() override;

 protected:
  void selected() override;

 private:
  std::string text_, design_text_;
};

// A menu item; items of one name form an indexed group. "-" as the caption makes a separator.
// The form's top-level menus (those no other menu holds) make its menu bar; a menu that holds
// items opens them, and its Click runs as it opens.
class Menu : public CaptionedControl {
 public:
  using CaptionedControl::CaptionedControl;
  ~Menu() override;
  bool get_Checked() const { return checked_; }
  void put_Checked(bool value);
  const std::vector<Menu *> &items() const { return items_; }
  // Adds a sub-item at the end of this menu (an element loaded at run time too).
  void add(Menu &item);
  bool top_level() const { return holder_ == nullptr; }
  bool separator() const { return get_Caption() == "-"; }
  void keep_design() override;
  void restore_design() override;

 private:
  bool checked_ = false, design_checked_ = false;
  std::vector<Menu *> items_;
  Menu *holder_ = nullptr;
};

// Shows menu's visible items at the mouse as a question of kind menu; returns after the chosen
// item's Click ran (nothing chosen: returns at once).
void PopupMenu(Menu &menu);

}  // namespace forms
