// A dialog made from a template on a container (a property sheet's page area, or another dialog
// at a rectangle): each item becomes the control of its kind, named by its id, and is reached by
// id through the operations a dialog procedure uses. The user's actions reach OnCmdMsg with
// their notification codes; texts put into an edit by code notify too (as a window text set by
// code does), selections and checks set by code do not.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "forms/dialog_template.h"
#include "forms/user_control.h"

namespace forms {

// Notification codes of OnCmdMsg.
inline constexpr int32_t notify_clicked = 0;
inline constexpr int32_t notify_selection_change = 1;
inline constexpr int32_t notify_combo_edit_change = 5;
inline constexpr int32_t notify_edit_change = 0x300;

// Hot-key modifiers and keys (the letters are their upper-case codes).
inline constexpr int32_t hot_key_alt = 1;
inline constexpr int32_t hot_key_control = 2;
inline constexpr int32_t hot_key_shift = 4;

class Dialog : public UserControl {
 public:
  // 5 when no template of that id is registered. The dialog takes the template's size; place it
  // with Move.
  Dialog(Container &parent, int32_t template_id);
  ~Dialog() override;

  int32_t template_id() const { return template_->id; }
  const DialogTemplate &dialog_template() const { return *template_; }
  // The control of item id, or nullptr.
  Control *item(int32_t id) const;
  const ItemTemplate *item_template(int32_t id) const;
  // The items in template order.
  const std::vector<Control *> &items() const { return items_; }

  // Texts: an edit's or combo's text (cut to the limit), a caption otherwise; nothing for ids
  // without an item.
  void SetDlgItemText(int32_t id, const std::string &text);
  std::string GetDlgItemText(int32_t id) const;
  void LimitText(int32_t id, int32_t max_length);
  void EnableItem(int32_t id, bool enable);
  bool IsItemEnabled(int32_t id) const;
  void SetReadOnly(int32_t id, bool read_only);
  void ShowItem(int32_t id, bool show);

  // Check boxes and radios: 0 clear, 1 checked, 2 indeterminate.
  void CheckDlgButton(int32_t id, int16_t state);
  int16_t IsDlgButtonChecked(int32_t id) const;
  // The radios of id's group, in template order, from the group start before it to the next.
  std::vector<int32_t> RadioGroup(int32_t id) const;
  // Checks id and clears the others of first .. last (template order).
  void CheckRadioButton(int32_t first, int32_t last, int32_t id);

  // Lists of combo boxes and drop-down lists; -1 for no such list or item.
  int32_t AddString(int32_t id, const std::string &text);
  void ResetContent(int32_t id);
  int32_t GetCount(int32_t id) const;
  std::string GetLBText(int32_t id, int32_t index) const;
  void SetItemData(int32_t id, int32_t index, int32_t data);
  int32_t GetItemData(int32_t id, int32_t index) const;
  void SetItemDataText(int32_t id, int32_t index, std::string text);
  std::string GetItemDataText(int32_t id, int32_t index) const;
  // The first item after start (-1: from the top), wrapping round, whose text begins with text
  // in any case; -1 when none does.
  int32_t FindStringPrefix(int32_t id, int32_t start, const std::string &text) const;
  int32_t SetCurSel(int32_t id, int32_t index);
  int32_t GetCurSel(int32_t id) const;

  // A value of the dialog's own kept with an item (a window's user data).
  void SetItemUserData(int32_t id, intptr_t data);
  intptr_t GetItemUserData(int32_t id) const;
  // The id of the item that has the focus, 0 when the focus is outside the dialog.
  int32_t FocusedItem() const;

  // Hot keys reported to OnHotKey while the focus is inside the dialog.
  void RegisterHotKey(int32_t hot_key_id, int32_t modifiers, int32_t key);
  void UnregisterHotKey(int32_t hot_key_id);
  // A key pressed with modifiers; true when a hot key of the dialog took it.
  bool user_hot_key(int32_t modifiers, int32_t key);

  virtual bool OnCmdMsg(int32_t /*id*/, int32_t /*code*/) { return false; }
  virtual void OnHotKey(int32_t /*hot_key_id*/, int32_t /*modifiers*/, int32_t /*key*/) {}
  // When no event waits in the modal loop of the sheet that shows the dialog.
  virtual void OnIdle() {}
  // A spin of id steps by delta (positive: up); refuse keeps its value.
  virtual void OnSpin(int32_t /*id*/, int32_t /*delta*/, bool & /*refuse*/) {}

  // The item texts a scripted answer may set: "<template>.<id>" of each input item, with its
  // value as the user sees it (check states as 0, 1, 2; a radio as 0 or 1).
  std::vector<std::pair<std::string, std::string>> input_fields() const;
  // Sets an input item as the user would; false when the dialog has no such item.
  bool set_input_field(int32_t id, const std::string &value);

 private:
  struct HotKey {
    int32_t modifiers, key;
  };
  void make_item(const ItemTemplate &item);
  void wire(Control &control, const ItemTemplate &item);
  void notify(int32_t id, int32_t code);
  std::vector<std::string> *data_texts(int32_t id);
  const std::vector<std::string> *data_texts(int32_t id) const;

  const DialogTemplate *template_;
  std::vector<Control *> items_;
  std::map<int32_t, Control *> by_id_;
  std::map<int32_t, std::vector<std::string>> data_texts_;
  std::map<int32_t, intptr_t> user_data_;
  std::map<int32_t, HotKey> hot_keys_;
  std::vector<std::unique_ptr<Control>> owned_;
  int quiet_ = 0;  // code is setting a value: the user did nothing
};

}  // namespace forms
