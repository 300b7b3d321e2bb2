/*
 * Loads, saves and deletes the one row that belongs to the current tag element, with a RecordTable
 * saying which definition, tables and controls are meant. Each operation looks its table up
 * afresh, then works either on the database or, when the sheet runs on client data, through
 * requests to the client. Database work opens the definition's tables, walks every header with the
 * row operations of the base page until one reports a hit, and closes the tables again. The
 * outcome travels in save_status(), which decides whether the modified flag is cleared and a
 * change event goes out.
 */
#include "pages/record_table_page.h"

#include "com/prompt.h"
#include "interfaces/event_hub.h"
#include "interfaces/tag_editor.h"
#include "pages/page_templates.h"
#include "resources/tag_editor_strings.h"
#include "server/CTagEditor.h"
#include "sheet/CTagSheet.h"
#include "tables/definition_search.h"
#include "tables/table_helpers.h"

namespace tageditor {

CRecordTablePage::CRecordTablePage(forms::PropertySheet &sheet, int32_t template_id, RecordTable table)
    : CQVTagPage(sheet, page_template(template_id)), table_(std::move(table)) {}

// Both results are null until found. The table is set only on success, but the definition may
// already be set when false comes back, so callers must go by the return value.
bool CRecordTablePage::FindRecordTable(QVCFG_AC **ac, QVCFG_CDB **table) const {
  const CTagSheet *sheet = CTagSheet::current();
  *ac = nullptr;
  *table = nullptr;
  if (sheet == nullptr || FindAcByFile(sheet->session(), table_.definition, ac) != 0) return false;
  QVCFG_CDB *header = nullptr;
  // The result is judged by the pointer, which stays null when no header is found.
  FindHeaderTable(*ac, table_.header, &header);
  QVCFG_CDB *found = nullptr;
  if (header == nullptr || FindTableInTree(header, table_.record, &found) != 0) return false;
  *table = found;
  return true;
}

// The caller must close the tables with qvCfgAC_close_cdbs once it has finished with the headers.
// A header that cannot be fetched is left out, so the list holds no failed entries.
std::vector<QVCFG_CDB *> CRecordTablePage::OpenHeaders(QVCFG_AC *ac) const {
  qvCfgAC_open_cdbs(ac, 1);
  std::vector<QVCFG_CDB *> headers;
  for (int32_t index = 0, count = qvCfgAC_num_hdrcdb(ac); index < count; ++index) {
    QVCFG_CDB *header = nullptr;
    if (qvCfgAC_nth_hdrcdb(ac, index, &header) == 0) headers.push_back(header);
  }
  return headers;
}

// The result is the "save failed" value of SaveRecord and SaveHostRecord, which return it
// directly.
bool CRecordTablePage::ReportMissingTable() const {
  com::prompt::msgbox(GetResString(9, "CfgSTORE"), com::prompt::ok_only, GetResString(ids::tag_editor));
  return true;
}

// Clicks count only for the listed buttons, while selection and edit changes count for any
// control. False is returned even when the page has been marked.
bool CRecordTablePage::OnCmdMsg(int32_t id, int32_t code) {
  bool listed = false;
  for (int32_t click : table_.clicks) listed = listed || click == id;
  if ((code == forms::notify_clicked && listed) || code == forms::notify_selection_change ||
      code == forms::notify_combo_edit_change || code == forms::notify_edit_change) {
    SetModified(true);
  }
  return false;
}

bool CRecordTablePage::OnInitDialog() {
  CQVTagPage::OnInitDialog();
  // Labels are set before the table is looked up, so they appear even when the definition is
  // missing.
  for (auto [id, text] : table_.labels) SetDlgItemText(id, GetResString(text));
  QVCFG_AC *ac = nullptr;
  QVCFG_CDB *table = nullptr;
  if (!FindRecordTable(&ac, &table)) return true;
  if (table_.first_radios_at_init) CheckFirstRadios(table);
  FillSelectCombos(ac, table);
  EnableTagHotKey(table);
  return true;
}

bool CRecordTablePage::OnSetActive() {
  if (CTagSheet::current_client_data()) LoadFromClient();
  else LoadFromDatabase();
  // Has to follow the load: OnCmdMsg marks the page modified on any change code, whether the user
  // or the load caused it. It also covers a load that returned early without a table.
  SetModified(false);
  return CQVTagPage::OnSetActive();
}

// The controls are emptied and the first radios checked before the search, so an element without a
// row shows this blank state and not the previous element's values.
void CRecordTablePage::LoadFromDatabase() {
  QVCFG_AC *ac = nullptr;
  QVCFG_CDB *table = nullptr;
  if (!FindRecordTable(&ac, &table)) return;
  const std::vector<QVCFG_CDB *> headers = OpenHeaders(ac);
  ClearControls(table);
  CheckFirstRadios(table);
  for (QVCFG_CDB *header : headers) FindRecordForTag(header, table_.table_name);
  qvCfgAC_close_cdbs(ac);
  SetModified(false);
}

void CRecordTablePage::LoadFromClient() {
  QVCFG_AC *ac = nullptr;
  QVCFG_CDB *table = nullptr;
  // Only the definition is needed here, to know the fields; the tables are not opened, since the
  // values come from the client.
  const bool found = FindRecordTable(&ac, &table);
  if (found) {
    CheckFirstRadios(table);
    if (table_.clear_before_client_load) ClearControls(table);
    LoadHostRecord(qv::HDC_GET_RECORD, table, table_.dialog_name);
  }
  SetModified(false);
}

// True means the save failed. An update is tried on every header before any insert, so a row that
// exists under a later header is not added a second time under an earlier one.
bool CRecordTablePage::SaveRecord() {
  if (CTagSheet::current_client_data()) return SaveHostRecord();
  QVCFG_AC *ac = nullptr;
  QVCFG_CDB *table = nullptr;
  if (!FindRecordTable(&ac, &table)) return ReportMissingTable();
  const std::vector<QVCFG_CDB *> headers = OpenHeaders(ac);
  // The row operations add to the path part by part, so what an earlier operation left must go
  // first.
  ClearRecordPath();
  bool updated = false;
  for (QVCFG_CDB *header : headers) {
    if (!UpdateRecordForTag(header, table_.table_name)) continue;
    // Set for a refused update too, which keeps the insert below from running; only a written row
    // is announced.
    updated = true;
    if (save_status() == save_written) {
      SetModified(false);
      BroadCastEvent(table_.event_definition, qv::CDB_UPDATED_RECORD);
    }
    break;
  }
  // Also reached when the update deleted the old row because its select values changed. Such a
  // move is therefore announced as an added record.
  if (!updated) {
    bool reached = false;
    for (QVCFG_CDB *header : headers) {
      // The assignment is intended: the walk stops at the first header whose tree holds the table,
      // whether or not the insert succeeded.
      if ((reached = InsertRecordForTag(header, table_.table_name))) break;
    }
    if (reached && save_status() == save_written) {
      SetModified(false);
      set_has_record(true);
      BroadCastEvent(table_.event_definition, qv::CDB_ADDED_RECORD);
    }
  }
  qvCfgAC_close_cdbs(ac);
  // Refused rows were already reported to the user by the row operation, so only the result is
  // passed on.
  return save_status() == save_failed;
}

// row_id is filled during the walk, because after the delete the id can no longer be read from the
// row; the event carries it to the listeners.
void CRecordTablePage::DeleteRecord() {
  QVCFG_AC *ac = nullptr;
  QVCFG_CDB *table = nullptr;
  if (!FindRecordTable(&ac, &table)) return;
  const std::vector<QVCFG_CDB *> headers = OpenHeaders(ac);
  ClearRecordPath();
  std::string row_id;
  bool done = false;
  for (QVCFG_CDB *header : headers) {
    if ((done = DeleteRecordForTag(header, table_.table_name, row_id))) break;
  }
  // Only a row that went is announced: a second delete finds none and tells nothing.
  if (done && save_status() == save_deleted) {
    SetModified(false);
    set_has_record(false);
    BroadCastEvent(table_.event_definition, qv::CDB_DELETED_RECORD, row_id);
  }
  qvCfgAC_close_cdbs(ac);
}

// No reply is read from the request: the controls are emptied and both flags reset in any case,
// even without a sheet or an owner to ask.
void CRecordTablePage::DeleteHostRecord() {
  if (CTagSheet *sheet = CTagSheet::current(); sheet != nullptr && sheet->owner() != nullptr) {
    com::Variant data = com::Variant::boolean(0);
    sheet->owner()->Fire_HostDataRequest(qv::HDC_DELETE_RECORD, data, table_.dialog_name);
  }
  QVCFG_AC *ac = nullptr;
  QVCFG_CDB *table = nullptr;
  if (FindRecordTable(&ac, &table)) ClearControls(table);
  SetModified(false);
  set_has_record(false);
}

bool CRecordTablePage::SaveHostRecord() {
  QVCFG_AC *ac = nullptr;
  QVCFG_CDB *table = nullptr;
  if (!FindRecordTable(&ac, &table)) return ReportMissingTable();
  SaveHostRecordArray(qv::HDC_PUT_RECORD, table, table_.dialog_name);
  // The status comes from SaveHostRecordArray; has_record is set only once that has not failed.
  if (save_status() == save_failed) return true;
  set_has_record(true);
  return false;
}

// The order matters. Saving writes to the element that tag_element() names at that moment, so the
// question comes before the base class steps it. After the step the sheet rescans, and OnSetActive
// loads the new element's row; if the user answered no, that load replaces the edits.
void CRecordTablePage::OnSpin(int32_t id, int32_t delta, bool &refuse) {
  if (id != id_spin) return;
  CTagSheet *sheet = CTagSheet::current();
  if (IsModified()) {
    int32_t answer = com::prompt::msgbox(GetResString(ids::unsaved_changes), com::prompt::yes_no,
                                         GetResString(table_.question_caption));
    if (answer == com::prompt::yes && sheet != nullptr) sheet->SaveActivePage();
  }
  CQVTagPage::OnSpin(id, delta, refuse);
  if (sheet != nullptr) sheet->RescanForElement();
  OnSetActive();
}

// The values fill RecordTable by position, so their order must follow the struct. The record table
// lies below its header here, and saved rows therefore get a path of two parts. The first radios
// are not checked at init, and the controls are emptied before a client load.
CLoggingPage::CLoggingPage(forms::PropertySheet &sheet)
    : CRecordTablePage(sheet, logging_template,
                       RecordTable{"TRENDKEEP.AC",
                                   "trendhdr",
                                   "trendovr",
                                   "trendovr",
                                   "trendkeep",
                                   "ID_LOGOVR",
                                   ids::tag_editor,
                                   {297, 303, 304, 305, 306},
                                   false,
                                   true,
                                   {{295, ids::log_table_label},
                                    {297, ids::log_on_change_label},
                                    {298, ids::log_trigger_label},
                                    {300, ids::log_interval_group},
                                    {301, ids::log_rate_label},
                                    {303, ids::seconds_label},
                                    {304, ids::minutes_label},
                                    {305, ids::hours_label},
                                    {306, ids::days_label}}}) {}

// Header and record name the same table, so the row sits in the header table itself and its path
// has one part. The lower-case "scale" still matches, because the row operations ignore case.
CScaleDeadbandPage::CScaleDeadbandPage(forms::PropertySheet &sheet)
    : CRecordTablePage(sheet, scaling_template,
                       RecordTable{"SCALE.AC",
                                   "SCALE",
                                   "SCALE",
                                   "scale",
                                   "scale",
                                   "ID_SCALE",
                                   ids::warning,
                                   {1048, 1049},
                                   true,
                                   false,
                                   {{1034, ids::linear_scaling_group},
                                    {1036, ids::raw_label},
                                    {1037, ids::engineering_label},
                                    {1038, ids::high_label},
                                    {1039, ids::low_label},
                                    {1040, ids::disable_tag_label},
                                    {1035, ids::deadbanding_group},
                                    {1046, ids::deadband_value_label},
                                    {1048, ids::absolute_change_label},
                                    {1049, ids::percent_change_label}}}) {}

}  // namespace tageditor
