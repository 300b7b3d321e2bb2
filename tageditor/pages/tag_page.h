// What the sheet asks of each of its pages: the added operations through which it saves and
// deletes the active page's data, with their base behaviours, and whether the tag element has a
// record in the page's table.
#pragma once

#include <cstdint>

#include "forms/property_sheet.h"

namespace tageditor {

// The base template of the pages: the header controls Tag and Array Subscript and the spin that
// steps through an array's elements. Derived pages carry the same controls at their top.
inline constexpr int32_t base_template = 215;
inline constexpr int32_t id_tag_label = 212;
inline constexpr int32_t id_tag = 213;
inline constexpr int32_t id_subscript_label = 214;
inline constexpr int32_t id_subscript = 215;
inline constexpr int32_t id_spin = 216;

class TagPage : public forms::PropertyPage {
 public:
  TagPage(forms::PropertySheet &sheet, int32_t template_id);

  // Forwards to the sheet of the process.
  virtual void EnableSheetButton(int32_t id, bool enable);
  // True when the save failed.
  virtual bool SaveRecord() { return false; }
  virtual void DeleteRecord() {}
  virtual void DeleteHostRecord() {}
  // True when the save failed.
  virtual bool SaveHostRecord() { return false; }
  virtual bool IsModified() const { return modified_; }
  // Apply and OK follow the flag.
  virtual void SetModified(bool modified);

  bool has_record() const { return has_record_; }
  void set_has_record(bool has_record) { has_record_ = has_record; }

  // The page becomes the sheet's active page.
  bool OnSetActive() override;
  // Unsaved changes are offered for saving as the user leaves the page or cancels the sheet.
  bool OnKillActive() override;
  void OnReset() override;

 private:
  void OfferSave();

  bool has_record_ = false;
  bool modified_ = false;
};

// Registers the base template (once).
void register_base_template();

}  // namespace tageditor
