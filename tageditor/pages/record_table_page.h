// A page that edits the sheet's tag's one row of one configuration table, every field bound to
// its control by the field's resource identifier: the Logging page (trendovr below trendhdr of
// TRENDKEEP.AC) and the Scaling/Deadbanding page (SCALE of SCALE.AC). What differs between
// them is data.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "pages/CQVTagPage.h"

namespace tageditor {

struct RecordTable {
  const char *definition;        // the .ac file, found in any case
  const char *header;            // the header table the record table is, or lies below
  const char *record;            // the record table
  const char *table_name;        // what the row operations compare table names with
  const char *event_definition;  // the definition name of the change events
  const char *dialog_name;       // the context of the client's requests
  int32_t question_caption;      // of the question before the subscript moves
  std::vector<int32_t> clicks;   // buttons whose clicks mark the page modified
  bool first_radios_at_init;
  bool clear_before_client_load;
  std::vector<std::pair<int32_t, int32_t>> labels;  // control, string
};

class CRecordTablePage : public CQVTagPage {
 public:
  CRecordTablePage(forms::PropertySheet &sheet, int32_t template_id, RecordTable table);

  bool OnCmdMsg(int32_t id, int32_t code) override;
  bool OnInitDialog() override;
  bool OnSetActive() override;
  bool SaveRecord() override;
  void DeleteRecord() override;
  void DeleteHostRecord() override;
  bool SaveHostRecord() override;
  // A modified page is offered for saving before the subscript moves; the page then shows the
  // new element's row.
  void OnSpin(int32_t id, int32_t delta, bool &refuse) override;

 private:
  // The definition and the record table; false when either is missing.
  bool FindRecordTable(QVCFG_AC **ac, QVCFG_CDB **table) const;
  // Opens the definition's tables; the header tables in order.
  std::vector<QVCFG_CDB *> OpenHeaders(QVCFG_AC *ac) const;
  void LoadFromDatabase();
  void LoadFromClient();
  // Nothing can be written without the definition or its table: the user is told so.
  bool ReportMissingTable() const;

  RecordTable table_;
};

inline constexpr int32_t logging_template = 203;
inline constexpr int32_t scaling_template = 219;

class CLoggingPage final : public CRecordTablePage {
 public:
  explicit CLoggingPage(forms::PropertySheet &sheet);
};

class CScaleDeadbandPage final : public CRecordTablePage {
 public:
  explicit CScaleDeadbandPage(forms::PropertySheet &sheet);
};

}  // namespace tageditor
