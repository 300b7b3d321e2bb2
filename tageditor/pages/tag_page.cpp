/*
 * Gives the pages their link to the sheet: the modified flag drives the sheet's Apply and OK
 * buttons, and activation tells the sheet which page its save acts on. Leaving or cancelling a
 * modified page runs through one shared question. Without a current sheet, these calls to it are
 * skipped.
 */
#include "pages/tag_page.h"

#include <mutex>

#include "com/prompt.h"
#include "resources/tag_editor_strings.h"
#include "sheet/CTagSheet.h"

namespace tageditor {

void register_base_template() {
  static std::once_flag once;
  // call_once lets repeated or concurrent calls register the template a single time.
  std::call_once(once, [] {
    using forms::ItemKind;
    forms::register_dialog_template(forms::DialogTemplate{
        base_template,
        "Property Page",
        252,
        150,
        {
            {id_tag_label, ItemKind::label, "Tag:", 7, 9, 60, 8},
            {id_tag, ItemKind::edit, "", 70, 7, 120, 12, forms::item_disabled},
            {id_subscript_label, ItemKind::label, "Array Subscript:", 7, 25, 60, 8},
            {id_subscript, ItemKind::edit, "", 70, 23, 60, 12, forms::item_disabled | forms::item_read_only},
            {id_spin, ItemKind::spin, "", 131, 23, 10, 12},
        }});
  });
}

TagPage::TagPage(forms::PropertySheet &sheet, int32_t template_id) : PropertyPage(sheet, template_id) {}

void TagPage::EnableSheetButton(int32_t id, bool enable) {
  if (CTagSheet *current = CTagSheet::current()) current->EnableSheetButton(id, enable);
}

void TagPage::SetModified(bool modified) {
  modified_ = modified;
  EnableSheetButton(forms::id_apply_now, modified);
  EnableSheetButton(forms::id_ok, modified);
}

bool TagPage::OnSetActive() {
  if (CTagSheet *current = CTagSheet::current()) current->set_active_page(this);
  return true;
}

// True in every case, so no answer to the question keeps the user on the page.
bool TagPage::OnKillActive() {
  if (IsModified()) OfferSave();
  return true;
}

void TagPage::OnReset() {
  if (IsModified()) OfferSave();
}

void TagPage::OfferSave() {
  int32_t answer = com::prompt::msgbox(GetResString(ids::unsaved_changes), com::prompt::yes_no,
                                       GetResString(ids::tag_editor));
  if (answer == com::prompt::yes) {
    if (CTagSheet *current = CTagSheet::current()) current->SaveActivePage();
  }
  // Cleared after a no as well, so the same changes are not asked about again.
  SetModified(false);
}

}  // namespace tageditor
