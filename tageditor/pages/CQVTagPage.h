// The page every page of the tag editor derives from: the header controls of the tag element
// and the spin through an array's elements, the added operations through which the sheet saves
// and deletes the active page's data, the transfer between a table's fields, as its definition
// describes them, and the page's controls, and the record operations on a table tree for the
// tag element, which collect the record path of the row they touch.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "com/unknown.h"
#include "forms/dialog_template.h"
#include "forms/property_sheet.h"
#include "interfaces/event_hub.h"
#include "qvcfg.h"

namespace tageditor {

// The base template of the pages: the header controls Tag and Array Subscript and the spin that
// steps through an array's elements. Derived pages carry the same controls at their top.
inline constexpr int32_t base_template = 215;
inline constexpr int32_t id_tag_label = 212;
inline constexpr int32_t id_tag = 213;
inline constexpr int32_t id_subscript_label = 214;
inline constexpr int32_t id_subscript = 215;
inline constexpr int32_t id_spin = 216;

// Display types of a definition's fields that the transfer handles.
inline constexpr int32_t disp_tedit = 6;
inline constexpr int32_t disp_check = 7;
inline constexpr int32_t disp_toggle = 8;
inline constexpr int32_t disp_button = 9;
inline constexpr int32_t disp_listbox = 10;
inline constexpr int32_t disp_radio = 11;
inline constexpr int32_t disp_combo = 13;

// What the last record operation did.
inline constexpr int32_t save_written = 0;
inline constexpr int32_t save_deleted = 1;
inline constexpr int32_t save_failed = 2;

class CQVTagPage : public forms::PropertyPage {
 public:
  CQVTagPage(forms::PropertySheet &sheet, int32_t template_id);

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
  int32_t save_status() const { return save_status_; }
  // Parts of the record path of the last row a record operation touched, outermost first.
  const std::vector<std::string> &record_path_parts() const { return record_path_parts_; }
  void ClearRecordPath() { record_path_parts_.clear(); }
  void PrependRecordPathPart(const std::string &part) { record_path_parts_.insert(record_path_parts_.begin(), part); }
  const std::string &subscript_copy() const { return subscript_copy_; }
  void CopySubscript();

  // The header texts and the page title.
  bool OnInitDialog() override;
  // The page becomes the sheet's active page.
  bool OnSetActive() override;
  // Unsaved changes are offered for saving as the user leaves the page or cancels the sheet.
  bool OnKillActive() override;
  void OnReset() override;
  // The spin of the header steps through the array's elements.
  void OnSpin(int32_t id, int32_t delta, bool &refuse) override;
  // The tag element into the header controls.
  void ShowTagElement();

  // The transfer between fields and controls.
  void FillSelectCombos(QVCFG_AC *ac, QVCFG_CDB *table);
  void FillKeyCombos(QVCFG_CDB *table);
  void SetControlFromField(QVCFG_FLD *field, const std::string &value);
  void ClearControls(QVCFG_CDB *table);
  void CheckFirstRadios(QVCFG_CDB *table);
  void ShowRecord(QVCFG_CDB *table);
  void SetFieldFromControl(QVCFG_FLD *field);
  void ControlsToRow(QVCFG_CDB *table);
  // The text a control holds for the field; none for a field without a control.
  std::optional<std::string> GetControlText(QVCFG_FLD *field) const;
  bool SelectMatchesRow(QVCFG_CDB *table) const;

  // Member tags of tagnum and structured tag columns.
  std::string TagnumDisplayText(QVCFG_FLD *field);
  void TagnumStoreText(QVCFG_FLD *field, const std::string &text);
  void StructagStoreText(QVCFG_FLD *field, const std::string &text);
  // The type, description, default value, persistence or change bits of a tag; empty for
  // another attribute; none when the tag does not exist.
  std::optional<std::string> GetTagAttr(const std::string &name, int32_t attribute) const;

  // One record of a client that keeps the tag's data, under the table's dialog name.
  void LoadHostRecord(int32_t code, QVCFG_CDB *table, const std::string &dialog_name);
  void SaveHostRecordArray(int32_t code, QVCFG_CDB *table, const std::string &dialog_name);

  // One change to the table-change hub: the path is the application, "\<definition>\shared"
  // and the record path parts.
  void BroadCastEvent(const std::string &definition, int32_t code, const std::string &value = std::string());
  bool has_event_sender() const { return static_cast<bool>(event_sender_); }

  // Ctrl+T in the table's tag fields opens a nested editor for the tag named there.
  void EnableTagHotKey(QVCFG_CDB *table);
  void OnHotKey(int32_t hot_key_id, int32_t modifiers, int32_t key) override;

  // The record operations for the tag element on a table tree.
  void FindRecordForTag(QVCFG_CDB *table, const std::string &table_name);
  bool UpdateRecordForTag(QVCFG_CDB *table, const std::string &table_name);
  bool InsertRecordForTag(QVCFG_CDB *table, const std::string &table_name);
  bool DeleteRecordForTag(QVCFG_CDB *table, const std::string &table_name, std::string &row_id);

 protected:
  // The sheet's domain and session, or defaults without a sheet.
  std::string SheetDomain() const;
  QVCFG_SESS *SheetSession() const;

 private:
  void OfferSave();
  // An OK box on the page, captioned "Tag Editor".
  void ShowFailure(const std::string &text);
  // "\<table>!$Row=<row id>" of the table's current row before the parts.
  void PrependPathPart(QVCFG_CDB *table);
  // The value the field's control holds for it; none without a control or for a display type
  // that is not transferred.
  std::optional<std::string> ControlValue(QVCFG_FLD *field) const;
  // The member tag of a structured column: created when missing (with value, else the tag's
  // own default value), else its default value set when value is given; the column names it.
  void StoreMemberTag(QVCFG_FLD *field, const std::optional<std::string> &value);
  void MakeEventSender();
  void OnTagHotKey();

  std::string subscript_copy_;
  std::vector<std::string> record_path_parts_;
  bool has_record_ = false;
  bool modified_ = false;
  int32_t save_status_ = save_written;
  com::Ptr<qv::IQorvEventSender> event_sender_;
};

// The process-local mark of the tag fields whose Ctrl+T opens a nested editor: made by the
// General page as it initialises and dropped with it; 0 while no page holds it.
int32_t AddTagHotKeyMark();
void DeleteTagHotKeyMark();
int32_t TagHotKeyMark();

// The five header controls, at the top of the base template and of every page's own template.
std::vector<forms::ItemTemplate> header_items();

// Registers the base template (once).
void register_base_template();

}  // namespace tageditor
