// The intrinsic controls.
#include "forms/intrinsic.h"

#include <algorithm>

#include "com/error.h"
#include "com/prompt.h"
#include "property_errors.h"

namespace forms {
namespace {

// Holds the state of check boxes, option buttons, text boxes, lists, combo boxes and menus.
// Program and user input meet in the same setters: the user_ methods test whether the control is
// enabled and then call the setter, which stores the value before it fires Click or Change. The
// keep_design and restore_design methods save and put back that state, base class first, and
// assign the fields directly instead of going through the setters.
constexpr int32_t invalid_property_array_index = 381;
constexpr int32_t property_read_only = 383;

}  // namespace

void CaptionedControl::put_Caption(std::string caption) {
  caption_ = std::move(caption);
  changed();
}

void CaptionedControl::keep_design() {
  Control::keep_design();
  design_caption_ = caption_;
}

void CaptionedControl::restore_design() {
  Control::restore_design();
  caption_ = design_caption_;
}

void CheckBox::put_Value(int16_t value) {
  if (value < vb_unchecked || value > vb_grayed) com::raise(invalid_property_value);
  // Setting the value it already has fires no Click.
  if (value == value_) return;
  value_ = value;
  changed();
  fire(Click);
}

void CheckBox::user_click() {
  if (!get_Enabled()) return;
  // A grayed box becomes checked, since only a checked one is cleared.
  put_Value(value_ == vb_checked ? vb_unchecked : vb_checked);
}

void CheckBox::keep_design() {
  CaptionedControl::keep_design();
  design_value_ = value_;
}

void CheckBox::restore_design() {
  CaptionedControl::restore_design();
  value_ = design_value_;
}

void OptionButton::put_Value(bool value) {
  if (value == value_) return;
  value_ = value;
  if (value) {
    // Options exclude each other only within the same parent and the same Group. The others are
    // cleared before Click fires, so the handler finds a single option chosen.
    for (Control *sibling : Parent().controls()) {
      auto *option = dynamic_cast<OptionButton *>(sibling);
      if (option != nullptr && option != this && option->Group == Group && option->value_) {
        option->value_ = false;
        option->changed();
      }
    }
  }
  changed();
  if (value) fire(Click);
}

void OptionButton::user_click() {
  if (get_Enabled()) put_Value(true);
}

void OptionButton::keep_design() {
  CaptionedControl::keep_design();
  design_value_ = value_;
}

void OptionButton::restore_design() {
  CaptionedControl::restore_design();
  value_ = design_value_;
}

void TextBox::put_ForeColor(int32_t colour) {
  if (colour == fore_color_) return;
  fore_color_ = colour;
  changed();
}

void TextBox::put_Text(std::string text) {
  // A MaxLength of 0 or less sets no limit. The limit counts chars of the string: with 5,
  // "abcdefg" is cut to "abcde".
  if (MaxLength > 0 && text.size() > static_cast<size_t>(MaxLength)) text.resize(static_cast<size_t>(MaxLength));
  bool differs = text != text_;
  text_ = std::move(text);
  // The selection must stay inside the text, because get_SelText() and put_SelText() use it
  // without checking again.
  sel_start_ = std::min<int32_t>(sel_start_, static_cast<int32_t>(text_.size()));
  sel_length_ = 0;
  changed();
  if (differs) fire(Change);
}

void TextBox::put_SelStart(int32_t start) {
  if (start < 0) com::raise(invalid_property_value);
  sel_start_ = std::min<int32_t>(start, static_cast<int32_t>(text_.size()));
  sel_length_ = 0;
  changed();
}

void TextBox::put_SelLength(int32_t length) {
  if (length < 0) com::raise(invalid_property_value);
  // Cut to what follows the start: with 10 characters and a start of 7, a length of 5 becomes 3.
  sel_length_ = std::min<int32_t>(length, static_cast<int32_t>(text_.size()) - sel_start_);
  changed();
}

std::string TextBox::get_SelText() const {
  return text_.substr(static_cast<size_t>(sel_start_), static_cast<size_t>(sel_length_));
}

// Replaces the selection and leaves the caret after the new text. In "abcdef" with start 2 and
// length 3, "X" gives "abXf" and a caret at 3.
void TextBox::put_SelText(const std::string &text) {
  std::string next = text_;
  next.replace(static_cast<size_t>(sel_start_), static_cast<size_t>(sel_length_), text);
  int32_t caret = sel_start_ + static_cast<int32_t>(text.size());
  put_Text(std::move(next));
  // Set after put_Text(), which keeps the old start, and limited again because MaxLength may have
  // cut the text.
  sel_start_ = std::min<int32_t>(caret, static_cast<int32_t>(text_.size()));
}

void TextBox::user_type(std::string text) {
  if (Locked || !get_Enabled()) return;
  put_Text(std::move(text));
}

void TextBox::keep_design() {
  Control::keep_design();
  design_text_ = text_;
}

void TextBox::restore_design() {
  Control::restore_design();
  text_ = design_text_;
  sel_start_ = sel_length_ = 0;
}

void ListControl::AddItem(std::string item, int32_t index) {
  if (index < -1 || index > ListCount()) com::raise(com::err::invalid_call);
  auto at = index < 0 ? items_.end() : items_.begin() + index;
  items_.insert(at, Item{std::move(item), 0});
  // Keeps the same item selected: with item 2 selected, inserting at 1 makes it item 3. Appending
  // with -1 moves nothing.
  if (index >= 0 && list_index_ >= index) ++list_index_;
  changed();
}

void ListControl::RemoveItem(int32_t index) {
  if (index < 0 || index >= ListCount()) com::raise(com::err::invalid_call);
  items_.erase(items_.begin() + index);
  // Removing the selected item leaves no selection and fires no Click.
  if (list_index_ == index) list_index_ = -1;
  else if (list_index_ > index) --list_index_;
  changed();
}

void ListControl::Clear() {
  items_.clear();
  list_index_ = -1;
  changed();
}

const ListControl::Item &ListControl::item(int32_t index) const {
  if (index < 0 || index >= ListCount()) com::raise(invalid_property_array_index);
  return items_[static_cast<size_t>(index)];
}

const std::string &ListControl::List(int32_t index) const {
  // Basic answers "" for List(-1) and for an index just past the end.
  static const std::string none;
  if (index == -1 || index == ListCount()) return none;
  return item(index).text;
}

void ListControl::put_List(int32_t index, std::string text) {
  // The lookup does the range check, so the index just past the end raises here although List()
  // answers it. The cast is sound because this method is not const.
  const_cast<Item &>(item(index)).text = std::move(text);
  changed();
}

int32_t ListControl::ItemData(int32_t index) const { return item(index).data; }

void ListControl::put_ItemData(int32_t index, int32_t data) { const_cast<Item &>(item(index)).data = data; }

void ListControl::put_ListIndex(int32_t index) {
  if (index < -1 || index >= ListCount()) com::raise(invalid_property_value);
  if (index == list_index_) return;
  list_index_ = index;
  // Runs before Click, so a combo box already shows the chosen item's text when the handler reads
  // it.
  selected();
  changed();
  fire(Click);
}

void ListControl::user_choose(int32_t index) {
  if (!get_Enabled()) return;
  put_ListIndex(index);
}

void ListControl::keep_design() {
  Control::keep_design();
  design_items_ = items_;
}

void ListControl::restore_design() {
  Control::restore_design();
  items_ = design_items_;
  // The selection is not part of the kept design, so the list comes back with nothing selected.
  list_index_ = -1;
}

void ComboBox::put_Text(std::string text) {
  // A dropdown list accepts only the exact text of one of its items. It selects the first match,
  // which fires Click and not Change, and raises when there is none.
  if (Style == combo_dropdown_list) {
    for (int32_t index = 0; index < ListCount(); ++index) {
      if (List(index) == text) return put_ListIndex(index);
    }
    com::raise(property_read_only);
  }
  bool differs = text != text_;
  text_ = std::move(text);
  changed();
  if (differs) fire(Change);
}

void ComboBox::user_type(std::string text) {
  if (get_Enabled() && Style != combo_dropdown_list) put_Text(std::move(text));
}

// With no selection List(-1) answers "", so deselecting empties the text.
void ComboBox::selected() { text_ = List(get_ListIndex()); }

void ComboBox::keep_design() {
  ListControl::keep_design();
  design_text_ = text_;
}

void ComboBox::restore_design() {
  ListControl::restore_design();
  text_ = design_text_;
}

Menu::~Menu() {
  // An element unloaded at run time leaves its menu; items outliving their menu become top-level.
  if (holder_ != nullptr) {
    std::erase(holder_->items_, this);
    if (View *shown = holder_->view()) shown->refresh();
  }
  for (Menu *item : items_) item->holder_ = nullptr;
}

// Links both ways without taking ownership; the destructor undoes both links.
void Menu::add(Menu &item) {
  items_.push_back(&item);
  item.holder_ = this;
  // Only the view learns of it: a form's constructor builds its menus before any load.
  if (View *shown = view()) shown->refresh();
}

void Menu::put_Checked(bool value) {
  checked_ = value;
  changed();
}

void Menu::keep_design() {
  CaptionedControl::keep_design();
  design_checked_ = checked_;
}

void Menu::restore_design() {
  CaptionedControl::restore_design();
  checked_ = design_checked_;
}

void PopupMenu(Menu &menu) {
  std::vector<Menu *> shown;
  std::vector<std::string> captions;
  for (Menu *item : menu.items()) {
    if (!item->get_Visible()) continue;
    shown.push_back(item);
    captions.push_back(item->get_Caption());
  }
  std::optional<int32_t> chosen = com::prompt::menu(captions);
  if (!chosen) return;
  // The answer counts from 1 among the visible items only. With Open, a hidden Save and Close, 2
  // means Close. Separators are counted too, but choosing one does nothing.
  Menu *item = shown[static_cast<size_t>(*chosen - 1)];
  if (!item->separator()) item->user_click();
}

}  // namespace forms
