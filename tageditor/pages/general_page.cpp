// The General page as the user meets it: the tag element it fills for every page, the name check
// while the name is typed, the lists and the persistence controls.
#include "pages/general_page.h"

#include <cctype>

#include "forms/intrinsic.h"
#include "pages/page_templates.h"
#include "pages/tag_element.h"
#include "resources/tag_editor_strings.h"
#include "sheet/CTagSheet.h"

namespace tageditor {
namespace {

constexpr std::pair<int32_t, int32_t> labels[] = {
    {232, ids::description_label},    {237, ids::domain_label},          {235, ids::type_label},
    {236, ids::dimensions_label},     {238, ids::message_length_label},  {239, ids::default_value_label},
    {240, ids::persistence_group},    {241, ids::use_domain_label},      {242, ids::save_group},
    {243, ids::on_time_label},        {244, ids::on_exception_label},    {245, ids::restoring_group},
    {247, ids::change_on_label},      {246, ids::change_off_label},
};

bool name_character(char c) {
  // The cast is needed because isalnum is undefined for negative values, which a plain char above
  // 127 can have.
  return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '$' || c == ':' || c == '@' || c == '_';
}

}  // namespace

CGeneralPage::CGeneralPage(forms::PropertySheet &sheet) : CQVTagPage(sheet, page_template(general_template)) {}

CGeneralPage::~CGeneralPage() {
  if (holds_mark_) DeleteTagHotKeyMark();
}

bool CGeneralPage::OnInitDialog() {
  // Filling the controls can raise the same notifications as typing. While busy_ is set OnCmdMsg
  // ignores them, so the page does not mark itself modified.
  busy_ = true;
  if (CTagSheet *sheet = CTagSheet::current()) {
    TagElement &element = tag_element();
    // The element must be filled before the base class runs, because its OnInitDialog shows the
    // element in the header.
    element.reference = sheet->tag_text();
    element.name = sheet->tag_name();
    element.subscript = sheet->subscript();
    values_.domain = sheet->domain();
    values_.type = sheet->type();
  }
  CQVTagPage::OnInitDialog();
  LimitText(general::description, 80);
  LimitText(general::dimensions, 16);
  LimitText(general::default_value, 80);
  for (auto [id, text] : labels) SetDlgItemText(id, GetResString(text));
  set_title(GetResString(ids::general_page));
  // Taken at most once for each page object, even if the dialog is initialised again, so that the
  // single release in the destructor balances it.
  if (!holds_mark_) {
    AddTagHotKeyMark();
    holds_mark_ = true;
  }
  busy_ = false;
  return true;
}

// Starts from an unmodified page, then sets the flag again for an invalid name or a new tag. The
// lists are filled before the defaults are picked from them, and the attributes are loaded after
// that, so a loaded value can replace a default.
bool CGeneralPage::OnSetActive() {
  busy_ = true;
  SetModified(false);
  CTagSheet *sheet = CTagSheet::current();
  TagElement &element = tag_element();
  bool writable = sheet != nullptr && sheet->mode() == 1;
  if (!ValidateTagName()) SetModified(true);
  // A nonzero result means that indices were found; only then is the subscript rewritten in its
  // standard form and copied for ShowValues.
  if (HasSubscripts(element.reference) && ParseSubscriptIndices() != 0) {
    FormatSubscript();
    CopySubscript();
  }
  const bool new_tag = sheet != nullptr && sheet->new_tag();
  // A new tag's name can be corrected while it is not valid.
  if (new_tag) writable = !element.name_valid;
  EnableItem(id_tag, writable);
  SetReadOnly(id_tag, !writable);
  FillTypeList();
  FillDomainList();
  if (values_.type.empty() && GetCount(general::type) > 0) {
    SetCurSel(general::type, 0);
    values_.type = GetLBText(general::type, 0);
    // The sheet has to learn of the default type too, as it did not supply one itself.
    if (sheet != nullptr) sheet->SetType(values_.type);
  }
  if (values_.domain.empty() && GetCount(general::domain) > 0) {
    SetCurSel(general::domain, 0);
    values_.domain = GetLBText(general::domain, 0);
  }
  if (new_tag) SetModified(true);
  if (CTagSheet::current_client_data()) LoadHostTagAttributes();
  else LoadTagAttributes();
  // Once any record exists for the tag its domain is fixed, so the list is disabled.
  EnableItem(general::domain, sheet == nullptr || !sheet->any_record());
  if (sheet != nullptr) sheet->set_active_page(this);
  FillTypeList();
  busy_ = false;
  return CQVTagPage::OnSetActive();
}

// Checks the given text, or the element's name when none is given, and leaves the result in the
// element, where other pages can read it. PUMP_1 passes; 1PUMP fails for its leading digit, PUMP-1
// for the hyphen, and an empty name fails as well.
bool CGeneralPage::ValidateTagName(const std::optional<std::string> &text) {
  TagElement &element = tag_element();
  const std::string name = text ? *text : element.name;
  bool valid = !name.empty();
  if (valid && (name.size() > 32 || std::isdigit(static_cast<unsigned char>(name[0])) != 0)) {
    element.name = name.substr(0, 32);
    valid = false;
  }
  for (char c : name) valid = valid && name_character(c);
  // The subscript is judged from the element's reference, not from the typed text, and only when
  // the name itself has passed.
  if (valid && HasSubscripts(element.reference)) {
    valid = ParseSubscriptIndices() != 0;
    if (valid) {
      FormatSubscript();
      CopySubscript();
    }
  }
  element.name_valid = valid;
  // The cast gives null when there is no such edit, so the check also works without the control
  // and merely skips the colour.
  if (auto *edit = dynamic_cast<forms::TextBox *>(item(id_tag))) {
    edit->put_ForeColor(valid ? forms::default_fore_color : invalid_name_colour);
  }
  return valid;
}

// Three stages: the name check, the modified flag, then the effects of single controls. It returns
// false on each path, also for messages it has acted on.
bool CGeneralPage::OnCmdMsg(int32_t id, int32_t code) {
  CTagSheet *sheet = CTagSheet::current();
  // Only the user's own changes of the name count: the page fills the edit itself while busy.
  if (id == id_tag && code == forms::notify_edit_change && !busy_) {
    if (sheet != nullptr && sheet->mode() == 1) name_changed_ = true;
    if (!ValidateTagName(GetDlgItemText(id_tag))) SetModified(true);
  }
  if (busy_) return false;
  // Clicks count only for the persistence controls listed, as other buttons send the same code
  // without changing a value.
  const bool click = code == forms::notify_clicked &&
                     (id == general::use_domain || id == general::on_time || id == general::on_exception ||
                      id == general::change_on || id == general::change_off);
  if (click || code == forms::notify_selection_change || code == forms::notify_combo_edit_change ||
      code == forms::notify_edit_change) {
    SetModified(true);
  }
  if (id == general::use_domain && code == forms::notify_clicked) {
    values_.persistence.use_domain = IsDlgButtonChecked(general::use_domain) == 1;
    // Must follow the assignment above, since EnablePersistence reads the stored value and not the
    // check box.
    EnablePersistence();
  }
  if (sheet != nullptr && code == forms::notify_selection_change) {
    if (id == general::domain) {
      values_.domain = GetLBText(id, GetCurSel(id));
      sheet->SetDomain(values_.domain);
      // The sheet is given the new domain first, so that the rebuild already works with it; the
      // type below follows the same order.
      sheet->RebuildPages();
    } else if (id == general::type) {
      values_.type = GetLBText(id, GetCurSel(id));
      sheet->SetType(values_.type);
      sheet->RebuildPages();
    }
  }
  return false;
}

// The text must match exactly. A text that is not in the list leaves the old selection, so the
// list can then show something other than the stored value.
void CGeneralPage::SelectListText(int32_t id, const std::string &text) {
  for (int32_t index = 0, count = GetCount(id); index < count; ++index) {
    if (GetLBText(id, index) == text) {
      SetCurSel(id, index);
      return;
    }
  }
}

void CGeneralPage::ShowValues() {
  const bool was_busy = busy_;
  // The earlier state is put back at the end instead of false, so a caller that is itself busy
  // stays protected after this returns.
  busy_ = true;
  ShowTagElement();
  // Overwrites what ShowTagElement has just put there with the copy made by CopySubscript, so it
  // has to come second.
  SetDlgItemText(id_subscript, subscript_copy());
  SetDlgItemText(general::description, values_.description);
  SelectListText(general::domain, values_.domain);
  SelectListText(general::type, values_.type);
  SetDlgItemText(general::dimensions, values_.dimensions);
  SetDlgItemText(general::message_length, values_.message_length);
  SetDlgItemText(general::default_value, values_.default_value);
  const Persistence &persistence = values_.persistence;
  CheckDlgButton(general::use_domain, persistence.use_domain ? 1 : 0);
  CheckDlgButton(general::on_time, persistence.on_time ? 1 : 0);
  CheckDlgButton(general::on_exception, persistence.on_exception ? 1 : 0);
  // Status 0 selects the on button and any other value the off button; ReadControls maps them back
  // to 0 and 1.
  CheckRadioButton(general::change_on, general::change_off,
                   persistence.change_status == 0 ? general::change_on : general::change_off);
  busy_ = was_busy;
}

void CGeneralPage::ReadControls() {
  tag_element().name = GetDlgItemText(id_tag).substr(0, 32);
  values_.description = GetDlgItemText(general::description);
  // A list without a selection keeps the stored value instead of clearing it, unlike the edits
  // around it, whose empty text is taken over.
  if (int32_t at = GetCurSel(general::domain); at >= 0) values_.domain = GetLBText(general::domain, at);
  if (int32_t at = GetCurSel(general::type); at >= 0) values_.type = GetLBText(general::type, at);
  values_.dimensions = GetDlgItemText(general::dimensions);
  values_.message_length = GetDlgItemText(general::message_length);
  values_.default_value = GetDlgItemText(general::default_value);
  Persistence &persistence = values_.persistence;
  persistence.use_domain = IsDlgButtonChecked(general::use_domain) == 1;
  persistence.on_time = IsDlgButtonChecked(general::on_time) == 1;
  persistence.on_exception = IsDlgButtonChecked(general::on_exception) == 1;
  persistence.change_status = IsDlgButtonChecked(general::change_off) == 1 ? 1 : 0;
}

void CGeneralPage::EnablePersistence() {
  // The four controls hold the tag's own settings, which are open only while the domain's are not
  // used.
  const bool own = !values_.persistence.use_domain;
  for (int32_t id : {general::on_time, general::on_exception, general::change_on, general::change_off}) {
    EnableItem(id, own);
  }
}

// Derives the smallest array that contains the element. Indices count from 0, so each size is the
// index plus 1: indices 2 and 4 give the text 3,5. An element without indices gives an empty text.
void CGeneralPage::DimensionsFromSubscript() {
  std::string dimensions;
  for (const auto &[dimension, index] : tag_element().indices) {
    if (!dimensions.empty()) dimensions += ",";
    dimensions += std::to_string(index + 1);
  }
  values_.dimensions = dimensions;
  ParseDimensions(dimensions);
}

}  // namespace tageditor
