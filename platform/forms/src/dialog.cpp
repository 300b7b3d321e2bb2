/*
 * Builds a dialog's controls from a numbered template and lets callers reach them by item id. The
 * constructor sizes the surface and has make_item create, place, fill and wire a control for each
 * template entry. Events then travel from a control's handler through notify to OnCmdMsg, or to
 * OnSpin for a spin control. Methods that change a combo, check box or radio button from code
 * raise quiet_ meanwhile, which holds back the handlers that test it. The user_ methods and
 * set_input_field act as the user would and leave quiet_ alone. Calls naming an unknown item
 * return a neutral value or do nothing.
 */
#include "forms/dialog.h"

#include <algorithm>
#include <cctype>

#include "com/error.h"
#include "forms/application.h"
#include "forms/common_controls.h"
#include "forms/flex_grid.h"
#include "forms/form.h"
#include "forms/intrinsic.h"

namespace forms {
namespace {

// A check box that cycles clear, checked and indeterminate under the user's clicks.
class ThreeStateCheckBox final : public CheckBox {
 public:
  using CheckBox::CheckBox;
  // Steps through 0, 1, 2 and back to 0, as (2 + 1) % 3 is 0. A disabled box ignores the click.
  void user_click() override {
    if (get_Enabled()) put_Value(static_cast<int16_t>((get_Value() + 1) % 3));
  }
};

// Raises for an unknown id, so the dialog constructor can take the address of the result without a
// test.
const DialogTemplate &template_of(int32_t id) {
  const DialogTemplate *found = find_dialog_template(id);
  if (found == nullptr) com::raise(com::err::invalid_call);
  return *found;
}

// Template units become pixels and then twips, the measure in which Move is called here.
int32_t twips_x(int32_t units) { return dialog_x_pixels(units) * Screen::TwipsPerPixelX(); }
int32_t twips_y(int32_t units) { return dialog_y_pixels(units) * Screen::TwipsPerPixelY(); }

// Decides which items input_fields reports and set_input_field accepts.
bool input_kind(ItemKind kind) {
  switch (kind) {
    case ItemKind::edit:
    case ItemKind::combo:
    case ItemKind::drop_down_list:
    case ItemKind::check_box:
    case ItemKind::three_state:
    case ItemKind::radio:
      return true;
    default:
      return false;
  }
}

// The size test keeps std::equal from reading past the end of text. An empty prefix matches any
// text. The unsigned char parameters matter because std::tolower is undefined for negative values
// other than EOF.
bool begins_with_any_case(const std::string &text, const std::string &prefix) {
  if (prefix.size() > text.size()) return false;
  return std::equal(prefix.begin(), prefix.end(), text.begin(), [](unsigned char a, unsigned char b) {
    return std::tolower(a) == std::tolower(b);
  });
}

}  // namespace

// Keeps a pointer to the template and reads it in later calls, so the template must outlive the
// dialog.
Dialog::Dialog(Container &parent, int32_t template_id)
    : UserControl(parent, "dialog" + std::to_string(template_id)), template_(&template_of(template_id)) {
  Move(get_Left(), get_Top(), twips_x(template_->cx), twips_y(template_->cy));
  int16_t group = 0;
  for (const ItemTemplate &item : template_->items) {
    // A flagged radio button opens a new group before it is numbered itself: radio buttons
    // flagged, unflagged, flagged get groups 1, 1, 2. Any that come before the first flag share
    // group 0.
    if (item.kind == ItemKind::radio && (item.flags & item_group_start) != 0) ++group;
    make_item(item);
    if (auto *option = dynamic_cast<OptionButton *>(items_.back())) option->Group = group;
  }
}

Dialog::~Dialog() {
  // The items go before the surface that holds them.
  items_.clear();
  // Both containers hold bare pointers, so they are emptied before owned_ destroys the controls,
  // the last made first.
  by_id_.clear();
  while (!owned_.empty()) owned_.pop_back();
}

void Dialog::make_item(const ItemTemplate &item) {
  std::string name = std::to_string(item.id);
  std::unique_ptr<Control> made;
  switch (item.kind) {
    case ItemKind::label:
    case ItemKind::placeholder:
      made = std::make_unique<Label>(*this, name);
      break;
    case ItemKind::group_box:
      made = std::make_unique<Frame>(*this, name);
      break;
    case ItemKind::edit: {
      auto edit = std::make_unique<TextBox>(*this, name);
      edit->Locked = (item.flags & item_read_only) != 0;
      made = std::move(edit);
      break;
    }
    case ItemKind::combo:
    case ItemKind::drop_down_list: {
      auto combo = std::make_unique<ComboBox>(*this, name);
      combo->Style = item.kind == ItemKind::combo ? combo_dropdown : combo_dropdown_list;
      made = std::move(combo);
      // Creates an empty list of data texts for every combo. AddString and ResetContent use the
      // result of data_texts without a null test and depend on this entry.
      data_texts_[item.id];
      break;
    }
    case ItemKind::check_box:
      made = std::make_unique<CheckBox>(*this, name);
      break;
    case ItemKind::three_state:
      made = std::make_unique<ThreeStateCheckBox>(*this, name);
      break;
    case ItemKind::radio:
      made = std::make_unique<OptionButton>(*this, name);
      break;
    case ItemKind::push_button:
      made = std::make_unique<CommandButton>(*this, name);
      break;
    case ItemKind::spin:
      made = std::make_unique<UpDown>(*this, name);
      break;
    case ItemKind::grid:
      made = std::make_unique<FlexGrid>(*this, name);
      break;
  }
  // Moving the unique_ptr into owned_ later does not move the control, so this reference and the
  // pointers stored below stay good.
  Control &control = *made;
  control.Move(twips_x(item.x), twips_y(item.y), twips_x(item.cx), twips_y(item.cy));
  if (auto *captioned = dynamic_cast<CaptionedControl *>(&control)) captioned->put_Caption(item.text);
  if (auto *edit = dynamic_cast<TextBox *>(&control)) edit->put_Text(item.text);
  control.put_Enabled((item.flags & item_disabled) == 0);
  // A placeholder is a label that starts hidden whatever its flags say; ShowItem can still reveal
  // it.
  control.put_Visible(item.kind != ItemKind::placeholder && (item.flags & item_hidden) == 0);
  // Wired after the caption, text and state are set, so that filling in the template's values
  // reaches no handler of the dialog.
  wire(control, item);
  items_.push_back(&control);
  by_id_.emplace(item.id, &control);
  owned_.push_back(std::move(made));
}

// The handlers capture the id by value and the dialog by pointer; the dialog owns the controls
// that hold them. Labels and frames get no handler.
void Dialog::wire(Control &control, const ItemTemplate &item) {
  int32_t id = item.id;
  if (auto *edit = dynamic_cast<TextBox *>(&control)) {
    // Unlike the combo and button handlers, this one does not test quiet_, so a Change fired while
    // code sets the text is passed on too.
    edit->Change = [this, id] { notify(id, notify_edit_change); };
  } else if (auto *combo = dynamic_cast<ComboBox *>(&control)) {
    combo->Click = [this, id] {
      if (quiet_ == 0) notify(id, notify_selection_change);
    };
    combo->Change = [this, id] {
      if (quiet_ == 0) notify(id, notify_combo_edit_change);
    };
  } else if (auto *spin = dynamic_cast<UpDown *>(&control)) {
    // What OnSpin writes to refuse goes back to UpDown::user_spin, which then drops the step
    // before the value changes.
    spin->delta_notification = [this, id](int32_t delta, bool &refuse) { OnSpin(id, delta, refuse); };
  } else if (dynamic_cast<Label *>(&control) == nullptr && dynamic_cast<Frame *>(&control) == nullptr) {
    control.Click = [this, id] {
      if (quiet_ == 0) notify(id, notify_clicked);
    };
  }
}

void Dialog::notify(int32_t id, int32_t code) { OnCmdMsg(id, code); }

Control *Dialog::item(int32_t id) const {
  auto found = by_id_.find(id);
  return found == by_id_.end() ? nullptr : found->second;
}

const ItemTemplate *Dialog::item_template(int32_t id) const {
  for (const ItemTemplate &item : template_->items) {
    if (item.id == id) return &item;
  }
  return nullptr;
}

void Dialog::SetDlgItemText(int32_t id, const std::string &text) {
  Control *control = item(id);
  // A counter rather than a flag, so that nested quiet sections end with the outermost one.
  ++quiet_;
  if (auto *edit = dynamic_cast<TextBox *>(control)) edit->put_Text(text);
  else if (auto *combo = dynamic_cast<ComboBox *>(control)) {
    // A drop-down list has no free text, so its text is left alone here; SetCurSel picks its
    // entry.
    if (combo->Style != combo_dropdown_list) combo->put_Text(text);
  } else if (auto *captioned = dynamic_cast<CaptionedControl *>(control)) captioned->put_Caption(text);
  --quiet_;
}

std::string Dialog::GetDlgItemText(int32_t id) const {
  Control *control = item(id);
  if (auto *edit = dynamic_cast<TextBox *>(control)) return edit->get_Text();
  if (auto *combo = dynamic_cast<ComboBox *>(control)) return combo->get_Text();
  if (auto *captioned = dynamic_cast<CaptionedControl *>(control)) return captioned->get_Caption();
  return {};
}

void Dialog::LimitText(int32_t id, int32_t max_length) {
  if (auto *edit = dynamic_cast<TextBox *>(item(id))) edit->MaxLength = max_length;
}

void Dialog::EnableItem(int32_t id, bool enable) {
  if (Control *control = item(id)) control->put_Enabled(enable);
}

bool Dialog::IsItemEnabled(int32_t id) const {
  Control *control = item(id);
  return control != nullptr && control->get_Enabled();
}

// Locked is assigned directly and refreshes nothing by itself, so the present Enabled value is put
// again for the refresh that comes with it.
void Dialog::SetReadOnly(int32_t id, bool read_only) {
  if (auto *edit = dynamic_cast<TextBox *>(item(id))) {
    edit->Locked = read_only;
    edit->put_Enabled(edit->get_Enabled());  // tells the view
  }
}

void Dialog::ShowItem(int32_t id, bool show) {
  if (Control *control = item(id)) control->put_Visible(show);
}

void Dialog::CheckDlgButton(int32_t id, int16_t state) {
  Control *control = item(id);
  ++quiet_;
  if (auto *check = dynamic_cast<CheckBox *>(control)) check->put_Value(state);
  else if (auto *option = dynamic_cast<OptionButton *>(control)) option->put_Value(state != 0);
  --quiet_;
}

int16_t Dialog::IsDlgButtonChecked(int32_t id) const {
  Control *control = item(id);
  if (auto *check = dynamic_cast<CheckBox *>(control)) return check->get_Value();
  if (auto *option = dynamic_cast<OptionButton *>(control)) return option->get_Value() ? 1 : 0;
  return 0;
}

// Lists the ids in template order, the one asked about included. An item that is no radio button
// gives an empty list.
std::vector<int32_t> Dialog::RadioGroup(int32_t id) const {
  auto *option = dynamic_cast<OptionButton *>(item(id));
  if (option == nullptr) return {};
  std::vector<int32_t> group;
  for (const ItemTemplate &entry : template_->items) {
    auto *other = dynamic_cast<OptionButton *>(item(entry.id));
    if (other != nullptr && other->Group == option->Group) group.push_back(entry.id);
  }
  return group;
}

// The range follows template order, not the size of the ids: with items in the order 10, 30, 20, a
// range of 10 to 20 also clears 30. The chosen button is skipped in the loop and set at the end,
// even if it lies outside the range.
void Dialog::CheckRadioButton(int32_t first, int32_t last, int32_t id) {
  bool inside = false;
  ++quiet_;
  for (const ItemTemplate &entry : template_->items) {
    if (entry.id == first) inside = true;
    if (inside) {
      if (auto *option = dynamic_cast<OptionButton *>(item(entry.id))) {
        if (entry.id != id) option->put_Value(false);
      }
    }
    if (entry.id == last) break;
  }
  if (auto *option = dynamic_cast<OptionButton *>(item(id))) option->put_Value(true);
  --quiet_;
}

std::vector<std::string> *Dialog::data_texts(int32_t id) {
  auto found = data_texts_.find(id);
  return found == data_texts_.end() ? nullptr : &found->second;
}

const std::vector<std::string> *Dialog::data_texts(int32_t id) const {
  auto found = data_texts_.find(id);
  return found == data_texts_.end() ? nullptr : &found->second;
}

int32_t Dialog::AddString(int32_t id, const std::string &text) {
  auto *combo = dynamic_cast<ComboBox *>(item(id));
  if (combo == nullptr) return -1;
  int32_t index = combo->ListCount();
  const ItemTemplate *entry = item_template(id);
  if (entry != nullptr && (entry->flags & item_sorted) != 0) {
    // Goes past entries that are less than or equal to the text, so a duplicate lands after its
    // equals: adding "b" to "a", "b", "c" gives index 2. The comparison is by character value,
    // which puts "Z" before "a".
    index = 0;
    while (index < combo->ListCount() && !(text < combo->List(index))) ++index;
  }
  ++quiet_;
  combo->AddItem(text, index);
  --quiet_;
  std::vector<std::string> &texts = *data_texts(id);
  // The data texts run parallel to the combo's entries and must shift with them, or later entries
  // would show a neighbour's text.
  texts.insert(texts.begin() + index, std::string());
  return index;
}

void Dialog::ResetContent(int32_t id) {
  auto *combo = dynamic_cast<ComboBox *>(item(id));
  if (combo == nullptr) return;
  ++quiet_;
  combo->Clear();
  --quiet_;
  // Cleared together with the entries, to keep both lists the same length.
  data_texts(id)->clear();
}

int32_t Dialog::GetCount(int32_t id) const {
  auto *combo = dynamic_cast<ComboBox *>(item(id));
  return combo == nullptr ? -1 : combo->ListCount();
}

std::string Dialog::GetLBText(int32_t id, int32_t index) const {
  auto *combo = dynamic_cast<ComboBox *>(item(id));
  if (combo == nullptr || index < 0 || index >= combo->ListCount()) return {};
  return combo->List(index);
}

void Dialog::SetItemData(int32_t id, int32_t index, int32_t data) {
  auto *combo = dynamic_cast<ComboBox *>(item(id));
  if (combo != nullptr && index >= 0 && index < combo->ListCount()) combo->put_ItemData(index, data);
}

// Gives -1 for a missing combo or index, which a caller cannot tell from a stored -1.
int32_t Dialog::GetItemData(int32_t id, int32_t index) const {
  auto *combo = dynamic_cast<ComboBox *>(item(id));
  if (combo == nullptr || index < 0 || index >= combo->ListCount()) return -1;
  return combo->ItemData(index);
}

void Dialog::SetItemDataText(int32_t id, int32_t index, std::string text) {
  std::vector<std::string> *texts = data_texts(id);
  if (texts != nullptr && index >= 0 && index < static_cast<int32_t>(texts->size())) (*texts)[index] = std::move(text);
}

std::string Dialog::GetItemDataText(int32_t id, int32_t index) const {
  const std::vector<std::string> *texts = data_texts(id);
  if (texts == nullptr || index < 0 || index >= static_cast<int32_t>(texts->size())) return {};
  return (*texts)[index];
}

int32_t Dialog::FindStringPrefix(int32_t id, int32_t start, const std::string &text) const {
  auto *combo = dynamic_cast<ComboBox *>(item(id));
  if (combo == nullptr || combo->ListCount() == 0) return -1;
  int32_t count = combo->ListCount();
  // The search starts after start and wraps, so start itself is tried last: with 4 entries and
  // start 2 the order is 3, 0, 1, 2. A start outside the list begins at 0.
  int32_t first = start < 0 || start >= count ? 0 : start + 1;
  for (int32_t step = 0; step < count; ++step) {
    int32_t index = (first + step) % count;
    if (begins_with_any_case(combo->List(index), text)) return index;
  }
  return -1;
}

int32_t Dialog::SetCurSel(int32_t id, int32_t index) {
  auto *combo = dynamic_cast<ComboBox *>(item(id));
  if (combo == nullptr) return -1;
  // An index outside the list clears the selection, and the caller gets -1 back: 5 in a list of 3
  // does so.
  if (index < -1 || index >= combo->ListCount()) index = -1;
  ++quiet_;
  combo->put_ListIndex(index);
  --quiet_;
  return index;
}

int32_t Dialog::GetCurSel(int32_t id) const {
  auto *combo = dynamic_cast<ComboBox *>(item(id));
  return combo == nullptr ? -1 : combo->get_ListIndex();
}

// Data for an unknown id is dropped, and reading it back gives 0, the same as an item with nothing
// stored.
void Dialog::SetItemUserData(int32_t id, intptr_t data) {
  if (item(id) != nullptr) user_data_[id] = data;
}

intptr_t Dialog::GetItemUserData(int32_t id) const {
  auto found = user_data_.find(id);
  return found == user_data_.end() ? 0 : found->second;
}

// Looks for the form's active control among this dialog's items, so focus elsewhere on the form
// gives 0.
int32_t Dialog::FocusedItem() const {
  Control *active = const_cast<Dialog *>(this)->form().ActiveControl();
  for (const auto &[id, control] : by_id_) {
    if (control == active) return id;
  }
  return 0;
}

void Dialog::RegisterHotKey(int32_t hot_key_id, int32_t modifiers, int32_t key) {
  // Registering an id again replaces its keys.
  hot_keys_[hot_key_id] = HotKey{modifiers, key};
}

void Dialog::UnregisterHotKey(int32_t hot_key_id) { hot_keys_.erase(hot_key_id); }

// Hot keys work while an item of this dialog has the focus, and the modifiers must match exactly.
// The result tells the caller whether the key was used.
bool Dialog::user_hot_key(int32_t modifiers, int32_t key) {
  if (FocusedItem() == 0) return false;
  for (const auto &[hot_key_id, hot_key] : hot_keys_) {
    if (hot_key.modifiers == modifiers && hot_key.key == key) {
      OnHotKey(hot_key_id, modifiers, key);
      // Leaves at once, so one key press reaches one handler and the loop does not go on over
      // hot_keys_, which the handler may have changed.
      return true;
    }
  }
  return false;
}

// Names each field by template and item, such as "100.5" for item 5 of template 100. Check boxes
// and radio buttons give their state as a number.
std::vector<std::pair<std::string, std::string>> Dialog::input_fields() const {
  std::vector<std::pair<std::string, std::string>> fields;
  std::string prefix = std::to_string(template_->id) + ".";
  for (const ItemTemplate &entry : template_->items) {
    if (!input_kind(entry.kind)) continue;
    std::string value = entry.kind == ItemKind::edit || entry.kind == ItemKind::combo ||
                                entry.kind == ItemKind::drop_down_list
                            ? GetDlgItemText(entry.id)
                            : std::to_string(IsDlgButtonChecked(entry.id));
    fields.emplace_back(prefix + std::to_string(entry.id), std::move(value));
  }
  return fields;
}

// False means that the id names no input item; a value that could not be applied still gives true.
// A control that already shows the value is left alone, so no event repeats.
bool Dialog::set_input_field(int32_t id, const std::string &value) {
  const ItemTemplate *entry = item_template(id);
  if (entry == nullptr || !input_kind(entry->kind)) return false;
  Control *control = item(id);
  if (auto *edit = dynamic_cast<TextBox *>(control)) {
    if (edit->get_Text() != value) edit->user_type(value);
  } else if (auto *combo = dynamic_cast<ComboBox *>(control)) {
    if (combo->get_Text() == value) return true;
    int32_t index = -1;
    for (int32_t i = 0; i < combo->ListCount(); ++i) {
      if (combo->List(i) == value) index = i;
      if (index >= 0) break;
    }
    // An entry equal to the value is chosen from the list, the first one if there are several;
    // other text is typed.
    if (index >= 0) combo->user_choose(index);
    else combo->user_type(value);
  } else if (auto *check = dynamic_cast<CheckBox *>(control)) {
    // The user clicks until the box shows the value; a value it cannot show changes nothing.
    int16_t wanted = static_cast<int16_t>(std::atoi(value.c_str()));
    int16_t states = entry->kind == ItemKind::three_state ? 3 : 2;
    if (wanted < 0 || wanted >= states) return true;
    // From 2 to 1 a three-state box takes two clicks, by way of 0. The bound on clicks ends the
    // loop if the box does not come to the wanted state.
    for (int clicks = 0; clicks < states && check->get_Value() != wanted && check->get_Enabled(); ++clicks) {
      check->user_click();
    }
  } else if (auto *option = dynamic_cast<OptionButton *>(control)) {
    // A click can select a radio button but not clear it, so "0" changes nothing here.
    if (value != "0" && !option->get_Value()) option->user_click();
  }
  return true;
}

}  // namespace forms
