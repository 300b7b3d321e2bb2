/*
 * Keeps the header controls, the tag element and the sheet's buttons in step for the pages derived
 * from this one. The element comes from tag_element(), so a step of the spin changes that element
 * first and the header is then drawn from it again. The sheet is looked up through
 * CTagSheet::current() at each use, and having none is allowed: button and save requests then do
 * nothing, and domain and session fall back to defaults. The modified flag drives Apply and OK and
 * also decides whether leaving or cancelling asks about saving.
 */
#include "pages/CQVTagPage.h"

#include <mutex>

#include "com/prompt.h"
#include "pages/tag_element.h"
#include "resources/tag_editor_strings.h"
#include "sheet/CTagSheet.h"

namespace tageditor {

std::vector<forms::ItemTemplate> header_items() {
  using forms::ItemKind;
  return {
      {id_tag_label, ItemKind::label, "Tag:", 7, 9, 60, 8},
      {id_tag, ItemKind::edit, "", 70, 7, 120, 12, forms::item_disabled},
      {id_subscript_label, ItemKind::label, "Array Subscript:", 7, 25, 60, 8},
      {id_subscript, ItemKind::edit, "", 70, 23, 60, 12, forms::item_disabled | forms::item_read_only},
      {id_spin, ItemKind::spin, "", 131, 23, 10, 12},
  };
}

void register_base_template() {
  static std::once_flag once;
  std::call_once(once, [] {
    forms::register_dialog_template(forms::DialogTemplate{base_template, "Property Page", 252, 150, header_items()});
  });
}

CQVTagPage::CQVTagPage(forms::PropertySheet &sheet, int32_t template_id) : PropertyPage(sheet, template_id) {
  // Every page built resets the flag on the shared element, so the name counts as valid until a
  // check such as CGeneralPage::ValidateTagName says otherwise.
  tag_element().name_valid = true;
  // Only a page of its own template writes rows whose changes the hub is told of.
  if (template_id != base_template) MakeEventSender();
}

void CQVTagPage::EnableSheetButton(int32_t id, bool enable) {
  if (CTagSheet *current = CTagSheet::current()) current->EnableSheetButton(id, enable);
}

void CQVTagPage::SetModified(bool modified) {
  modified_ = modified;
  EnableSheetButton(forms::id_apply_now, modified);
  EnableSheetButton(forms::id_ok, modified);
}

void CQVTagPage::CopySubscript() { subscript_copy_ = tag_element().subscript; }

bool CQVTagPage::OnInitDialog() {
  SetDlgItemText(id_tag_label, GetResString(ids::tag_label));
  SetDlgItemText(id_subscript_label, GetResString(ids::subscript_label));
  LimitText(id_tag, 32);
  LimitText(id_subscript, 16);
  ShowTagElement();
  return true;
}

void CQVTagPage::ShowTagElement() {
  const TagElement &element = tag_element();
  // The cuts repeat the limits set in OnInitDialog, since ShowTagElement also runs later, after a
  // spin. They shorten the shown text alone; the element keeps its full name.
  SetDlgItemText(id_tag, element.name.substr(0, 32));
  SetDlgItemText(id_subscript, element.subscript.substr(0, 16));
}

bool CQVTagPage::OnSetActive() {
  if (CTagSheet *current = CTagSheet::current()) current->set_active_page(this);
  return true;
}

bool CQVTagPage::OnKillActive() {
  if (IsModified()) OfferSave();
  return true;
}

void CQVTagPage::OnReset() {
  if (IsModified()) OfferSave();
}

void CQVTagPage::OnSpin(int32_t id, int32_t delta, bool & /*refuse*/) {
  if (id != id_spin) return;
  StepElement(delta);
  ShowTagElement();
}

void CQVTagPage::OfferSave() {
  int32_t answer = com::prompt::msgbox(GetResString(ids::unsaved_changes), com::prompt::yes_no,
                                       GetResString(ids::tag_editor));
  if (answer == com::prompt::yes) {
    if (CTagSheet *current = CTagSheet::current()) current->SaveActivePage();
  }
  // Cleared after either answer and whatever the save did, so the same changes are not asked about
  // twice. It must follow the save, which may still look at the flag.
  SetModified(false);
}

void CQVTagPage::ShowFailure(const std::string &text) {
  com::prompt::msgbox(text, com::prompt::ok_only, GetResString(ids::tag_editor));
}

std::string CQVTagPage::SheetDomain() const {
  CTagSheet *current = CTagSheet::current();
  return current != nullptr ? current->domain() : std::string("SHARED");
}

QVCFG_SESS *CQVTagPage::SheetSession() const {
  CTagSheet *current = CTagSheet::current();
  return current != nullptr ? current->session() : nullptr;
}

}  // namespace tageditor
