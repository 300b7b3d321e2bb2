// A record page on PAGETEST.AC of the sample copy, its sheet bound to MOTOR[1], with header rows
// ALPHA and BETA in SHARED and GAMMA in USER, and the means to fill its controls as a user would
// and to read the rows back.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "pages/CQVTagPage.h"
#include "server/CTagEditor.h"
#include "sheet/CTagSheet.h"
#include "tageditor_sample.h"

namespace tageditor::testing {

// The page's template: the header controls, then a control for each PTROWS field by its
// resource identifier (312 the valid-list combo).
inline constexpr int32_t rows_template = 250;

// Counts the saves the sheet asks of it.
class RowPage final : public CQVTagPage {
 public:
  explicit RowPage(forms::PropertySheet &sheet) : CQVTagPage(sheet, rows_template) {}
  bool SaveRecord() override {
    ++saves;
    return false;
  }
  int32_t saves = 0;
};

class RecordPage : public TagEditorSample {
 protected:
  RecordPage();
  ~RecordPage() override;

  void OpenTables();
  // A header row; its key column is its select field too.
  void InsertHeader(const char *group, const char *domain);
  QVCFG_FLD *field(const char *name) const;
  // The page's controls filled as the user would, under the header row group.
  void Fill(const std::string &group, const std::string &note, const std::string &limit);
  // "<group> <tag> <note> <limit>" of each PTROWS row of the domain, under each header row.
  std::vector<std::string> Rows();
  std::string HeaderRowId(const std::string &group);
  // Positions the header table on a group's row, as a page does before adding a row below it.
  void StandOnHeader(const std::string &group);
  bool Insert(const std::string &group);

  com::Ptr<CTagEditor> editor_ = com::make<CTagEditor>();
  QVCFG_SESS *session_ = nullptr;
  QVCFG_AC *ac_ = nullptr;
  QVCFG_CDB *header_ = nullptr, *rows_ = nullptr;
  std::unique_ptr<CTagSheet> sheet_;
  std::unique_ptr<RowPage> page_;
};

}  // namespace tageditor::testing
