// Between a table's fields and the page's controls, by each field's display type. Key columns
// travel as their labels, the form in which the library's buffers hold them.
#include <strings.h>

#include <vector>

#include "pages/CQVTagPage.h"
#include "pages/table_fields.h"
#include "pages/tag_element.h"
#include "tables/table_helpers.h"

namespace tageditor {
namespace {

struct KeyEntry {
  std::string label;
  int32_t id = 0;
};

// Entries keep the order of the library's key list. One whose label cannot be read stays in with
// an empty label, because the radio code pairs button n with entry n and a dropped entry would
// shift all later ones.
std::vector<KeyEntry> key_entries(QVCFG_FLD *field) {
  std::vector<KeyEntry> entries;
  QVCFG_KEYLIST *keys = nullptr;
  if (qvCfgFld_get_key_values(field, &keys) != 0 || keys == nullptr) return entries;
  int32_t count = qvCfgKey_num(keys);
  for (int32_t index = 0; index < count; ++index) {
    KeyEntry entry;
    const char *label = nullptr;
    if (qvCfgKey_nth_label(keys, index, &label) == 0 && label != nullptr) entry.label = label;
    qvCfgKey_nth_id(keys, index, &entry.id);
    entries.push_back(std::move(entry));
  }
  return entries;
}

bool is_key(QVCFG_FLD *field) { return qvCfgFld_get_type(field) == QVCFGFLD_TYPE_KEY; }

bool has_valid_list(QVCFG_FLD *field) {
  const char *table = qvCfgFld_get_validlist_ctname(field);
  return table != nullptr && *table != '\0';
}

}  // namespace

void CQVTagPage::SetControlFromField(QVCFG_FLD *field, const std::string &value) {
  int32_t id = qvCfgFld_get_resid(field);
  // A column without a control on this page is normal and is passed over, which lets callers run
  // this on all fields of a table.
  if (item(id) == nullptr) return;
  switch (qvCfgFld_get_disptype(field)) {
    case disp_tedit:
      if (!has_valid_list(field)) {
        SetDlgItemText(id, value);
        break;
      }
      // With a valid list the stored value is the item's data text, not the text shown, so the
      // match is made on the data. A value that is not in the list leaves the selection as it was.
      for (int32_t index = 0, count = GetCount(id); index < count; ++index) {
        if (GetItemDataText(id, index) == value) SetCurSel(id, index);
      }
      break;
    case disp_toggle:
      if (!is_key(field)) break;
      if (value.empty()) {
        CheckDlgButton(id, 0);
        break;
      }
      for (const KeyEntry &entry : key_entries(field)) {
        if (entry.label != value) continue;
        // The key's id, not its position in the list, gives the check state: id 1 checks the
        // button, id 0 clears it, and another id shows the third state. ControlValue goes the
        // other way by looking for the entry whose id equals the state.
        CheckDlgButton(id, entry.id == 1 ? 1 : entry.id == 0 ? 0 : 2);
        break;
      }
      break;
    case disp_listbox:
    case disp_combo: {
      if (is_key(field)) {
        std::vector<KeyEntry> entries = key_entries(field);
        if (entries.empty()) break;
        // A label that is not in the key list, the empty one of ClearControls included, falls back
        // to the last entry. With entries A=0, B=1 and C=5, the value B selects the item whose
        // data is 1, and an unknown value selects the one whose data is 5.
        int32_t wanted = entries.back().id;
        for (const KeyEntry &entry : entries) {
          if (entry.label == value) {
            wanted = entry.id;
            break;
          }
        }
        // The item is found by its data, the key id that FillKeyCombos stored, so the order of the
        // items on screen need not follow the key list.
        for (int32_t index = 0, count = GetCount(id); index < count; ++index) {
          if (GetItemData(id, index) == wanted) {
            SetCurSel(id, index);
            break;
          }
        }
      } else {
        SetCurSel(id, FindStringPrefix(id, -1, value));
      }
      // A drop-down list shows its selected item; only an editable combo takes the text.
      const forms::ItemTemplate *kind = item_template(id);
      if (kind != nullptr && kind->kind == forms::ItemKind::combo) SetDlgItemText(id, value);
      break;
    }
    case disp_radio: {
      const forms::ItemTemplate *first = item_template(id);
      // The field must name the first button of a group, since the buttons are matched to the key
      // entries by their place counted from there.
      if (!is_key(field) || first == nullptr || first->kind != forms::ItemKind::radio ||
          (first->flags & forms::item_group_start) == 0)
        break;
      std::vector<KeyEntry> entries = key_entries(field);
      std::vector<int32_t> group = RadioGroup(id);
      for (size_t n = 0; n < group.size(); ++n) {
        // An empty value checks the first button. Otherwise button n is checked when entry n has
        // the label: entries A, B, C with value B give 0, 1, 0. Buttons beyond the last entry are
        // cleared, and an unknown label clears the whole group.
        bool checked = value.empty() ? n == 0 : n < entries.size() && entries[n].label == value;
        CheckDlgButton(group[n], checked ? 1 : 0);
      }
      break;
    }
    default:
      break;
  }
}

// None and an empty text mean different things here: none makes SetFieldFromControl leave the
// column as it is, while an empty text is written over the old value. Keep the two apart when
// adding a display type.
std::optional<std::string> CQVTagPage::ControlValue(QVCFG_FLD *field) const {
  // Tested before the control lookup, so the column that names the owning tag gets the full
  // reference even on a page that has no control for it.
  if (qvCfgFld_is_ptag(field) == 1) return tag_element().reference;
  int32_t id = qvCfgFld_get_resid(field);
  if (item(id) == nullptr) return std::nullopt;
  switch (qvCfgFld_get_disptype(field)) {
    case disp_tedit: {
      if (!has_valid_list(field)) return GetDlgItemText(id);
      int32_t selected = GetCurSel(id);
      return selected < 0 ? std::string() : GetItemDataText(id, selected);
    }
    case disp_toggle: {
      if (!is_key(field)) return std::nullopt;
      int32_t state = IsDlgButtonChecked(id);
      for (const KeyEntry &entry : key_entries(field)) {
        if (entry.id == state) return entry.label;
      }
      return std::nullopt;
    }
    case disp_listbox:
    case disp_combo: {
      int32_t selected = GetCurSel(id);
      if (is_key(field)) {
        // No selection in a key list yields none rather than an empty label, so the column keeps
        // the key it already holds.
        if (selected < 0) return std::nullopt;
        int32_t data = GetItemData(id, selected);
        for (const KeyEntry &entry : key_entries(field)) {
          if (entry.id == data) return entry.label;
        }
        return std::nullopt;
      }
      // What the user typed into a combo stands over the selected item.
      std::string text = GetDlgItemText(id);
      if (!text.empty()) return text;
      return selected < 0 ? std::string() : GetLBText(id, selected);
    }
    case disp_radio: {
      std::vector<KeyEntry> entries = key_entries(field);
      std::vector<int32_t> group = RadioGroup(id);
      for (size_t n = 0; n < group.size(); ++n) {
        // A checked button without a matching key entry gives an empty text, whereas a group with
        // nothing checked gives none.
        if (IsDlgButtonChecked(group[n]) == 1) return n < entries.size() ? entries[n].label : std::string();
      }
      return std::nullopt;
    }
    default:
      return std::nullopt;
  }
}

// Plain edit fields that refer to other tags are taken out first, because their column holds more
// than the typed text; other fields store what ControlValue returned. Fields with a valid list and
// the owning tag's column skip the special handling.
void CQVTagPage::SetFieldFromControl(QVCFG_FLD *field) {
  std::optional<std::string> value = ControlValue(field);
  if (qvCfgFld_get_disptype(field) == disp_tedit && !has_valid_list(field) && qvCfgFld_is_ptag(field) != 1) {
    const int32_t type = qvCfgFld_get_type(field);
    const char *parent = qvCfgFld_get_structag_parent(field);
    // A tag number column needs a value: without a control it falls through to the last line,
    // which then writes nothing.
    if (type == QVCFGFLD_TYPE_TAGNUM && value) {
      TagnumStoreText(field, *value);
      return;
    }
    // A structured tag column without a control still names the member tag.
    if (type == QVCFGFLD_TYPE_TAG && parent != nullptr && *parent != '\0') {
      StructagStoreText(field, value.value_or(std::string()));
      return;
    }
  }
  if (value) qvCfgFld_set_value(field, value->c_str());
}

std::optional<std::string> CQVTagPage::GetControlText(QVCFG_FLD *field) const {
  // Tells a missing control from one that has no value: the first gives none, the second an empty
  // text. ControlValue alone returns none for both.
  if (qvCfgFld_is_ptag(field) != 1 && item(qvCfgFld_get_resid(field)) == nullptr) return std::nullopt;
  return ControlValue(field).value_or(std::string());
}

void CQVTagPage::FillKeyCombos(QVCFG_CDB *table) {
  for_each_field(table, [this](QVCFG_FLD *field) {
    int32_t id = qvCfgFld_get_resid(field);
    if (qvCfgFld_get_disptype(field) != disp_listbox || !is_key(field) || item(id) == nullptr) return;
    // The key id travels as the item's data. SetControlFromField and ControlValue both rely on it,
    // so a key list filled in another way could not be read back.
    for (const KeyEntry &entry : key_entries(field)) SetItemData(id, AddString(id, entry.label), entry.id);
    const char *fallback = qvCfgFld_get_default_value(field);
    SetCurSel(id, FindStringPrefix(id, -1, fallback != nullptr ? fallback : ""));
  });
}

// Fills each select's combo from the related header table, one item for each row the domain filter
// lets through. Without a filter, or without a related table or column, nothing is added, but the
// selection is still set to the first item.
void CQVTagPage::FillSelectCombos(QVCFG_AC *ac, QVCFG_CDB *table) {
  const std::string domain = SheetDomain();
  std::optional<std::string> filter = DomainFilter(domain);
  for_each_select(table, [&](QVCFG_SELFLD *select) {
    int32_t id = qvCfgSel_get_fldid(select);
    const char *header_name = qvCfgSel_get_rel_hdrname(select);
    const char *column = qvCfgSel_get_rel_fldname(select);
    if (filter && header_name != nullptr && column != nullptr) {
      QVCFG_CDB *header = nullptr;
      for (int32_t status = OpenTableAndSelect(ac, header_name, &header, filter->c_str(), domain); status == 0;
           status = qvCfgCDB_select_next(header)) {
        // A row whose column cannot be read is skipped and the walk goes on; it ends at the first
        // status other than 0, be it the end of the rows or an error.
        if (std::optional<std::string> value = GetFieldValueCopy(header, column)) AddString(id, *value);
      }
      CloseTables(ac, header);
    }
    SetCurSel(id, 0);
  });
}

void CQVTagPage::ClearControls(QVCFG_CDB *table) {
  for_each_field(table, [this](QVCFG_FLD *field) { SetControlFromField(field, ""); });
}

void CQVTagPage::CheckFirstRadios(QVCFG_CDB *table) {
  for_each_field(table, [this](QVCFG_FLD *field) {
    if (qvCfgFld_get_disptype(field) != disp_radio) return;
    std::vector<int32_t> group = RadioGroup(qvCfgFld_get_resid(field));
    for (size_t n = 0; n < group.size(); ++n) CheckDlgButton(group[n], n == 0 ? 1 : 0);
  });
}

void CQVTagPage::ShowRecord(QVCFG_CDB *table) {
  for_each_select(table, [this](QVCFG_SELFLD *select) {
    int32_t id = qvCfgSel_get_fldid(select);
    if (item(id) != nullptr) SetCurSel(id, FindStringPrefix(id, -1, SelectValue(select)));
  });
  for_each_field(table, [this](QVCFG_FLD *field) {
    // A tag number column is shown through TagnumDisplayText, the counterpart of TagnumStoreText
    // in SetFieldFromControl.
    SetControlFromField(field, qvCfgFld_get_type(field) == QVCFGFLD_TYPE_TAGNUM ? TagnumDisplayText(field)
                                                                                : FieldValue(field));
  });
}

// The order matters: domain and owning tag go in first, then the columns from their controls, and
// the selects last, because a select without a combo reads the column value just stored.
void CQVTagPage::ControlsToRow(QVCFG_CDB *table) {
  SetDomainValue(table, SheetDomain());
  SetPtagFieldValue(table, tag_element().reference);
  for_each_field(table, [this](QVCFG_FLD *field) { SetFieldFromControl(field); });
  // The library also selects on key columns that have no combo of their own (the tag, a kind):
  // such a select takes its column's value, and a column without a control of its own takes
  // its select's combo, so that the row's key and its columns agree.
  for_each_select(table, [&](QVCFG_SELFLD *select) {
    int32_t id = qvCfgSel_get_fldid(select);
    QVCFG_FLD *column = nullptr;
    if (qvCfgCDB_find_fld(table, qvCfgSel_get_name(select), &column) != 0) column = nullptr;
    std::string value;
    if (item(id) != nullptr) {
      int32_t selected = GetCurSel(id);
      value = selected < 0 ? std::string() : GetLBText(id, selected);
      // The column takes the combo's text only when ControlValue has nothing for it, so a value
      // from the column's own control is not overwritten here.
      if (column != nullptr && !ControlValue(column)) qvCfgFld_set_value(column, value.c_str());
    } else if (column != nullptr) {
      value = FieldValue(column);
    }
    // The select's value is set in each case, also to an empty text when the combo has no
    // selection or there is neither combo nor column.
    qvCfgSel_set_value(select, value.data());
  });
}

bool CQVTagPage::SelectMatchesRow(QVCFG_CDB *table) const {
  // A select field without a combo on the page (the library's own select on a key column, such
  // as the owner's tag) is not the user's to change: only the combos can move the row.
  bool combos = false, matches = false;
  for_each_select(table, [&](QVCFG_SELFLD *select) {
    int32_t id = qvCfgSel_get_fldid(select);
    if (item(id) == nullptr) return;
    combos = true;
    int32_t selected = GetCurSel(id);
    std::string shown = selected < 0 ? std::string() : GetLBText(id, selected);
    // Letter case is ignored, so a combo showing Pump matches a row selected by PUMP.
    if (::strcasecmp(shown.c_str(), SelectValue(select).c_str()) == 0) matches = true;
  });
  // A page without combos counts as matching, since nothing on it could have moved to another row.
  return !combos || matches;
}

}  // namespace tageditor
