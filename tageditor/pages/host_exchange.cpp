// One record of a client that keeps the tag's data: the fields, then the select fields, as an
// array of texts in definition order.
#include <algorithm>

#include "com/array.h"
#include "com/basic.h"
#include "com/prompt.h"
#include "pages/CQVTagPage.h"
#include "pages/table_fields.h"
#include "pages/tag_element.h"
#include "server/CTagEditor.h"
#include "sheet/CTagSheet.h"

namespace tageditor {
namespace {

int32_t element_count(QVCFG_CDB *table) {
  return std::max(0, qvCfgCDB_num_fld(table)) + std::max(0, qvCfgCDB_num_selfld(table));
}

// The subscript goes first to a client that keeps records of a tag of the database.
void SendSubscript(CTagSheet &sheet) {
  if (sheet.hosted_tag() || sheet.owner() == nullptr) return;
  const std::string &subscript = tag_element().subscript;
  if (subscript.empty()) return;
  com::Variant data(subscript);
  sheet.owner()->Fire_HostDataRequest(qv::HDC_SET_SUBSCRIPT, data, "");
}

}  // namespace

void CQVTagPage::LoadHostRecord(int32_t code, QVCFG_CDB *table, const std::string &dialog_name) {
  CTagSheet *sheet = CTagSheet::current();
  if (sheet == nullptr || sheet->owner() == nullptr) return;
  SendSubscript(*sheet);
  const int32_t count = element_count(table);
  com::Variant data(com::Array(com::VarType::String, {{0, count - 1}}));
  sheet->owner()->Fire_HostDataRequest(code, data, dialog_name);
  if (!data.is_array() || data.array().element_type() != com::VarType::String) return;
  const std::vector<std::string> &values = data.array().strings();
  if (values.empty() || values.front().empty()) return;
  size_t at = 0;
  for_each_field(table, [&](QVCFG_FLD *field) {
    if (at < values.size()) SetControlFromField(field, values[at++]);
  });
  for_each_select(table, [&](QVCFG_SELFLD *select) {
    if (at >= values.size()) return;
    int32_t id = qvCfgSel_get_fldid(select);
    const std::string &value = values[at++];
    if (item(id) != nullptr) SetCurSel(id, FindStringPrefix(id, -1, value));
  });
  set_has_record(true);
}

void CQVTagPage::SaveHostRecordArray(int32_t code, QVCFG_CDB *table, const std::string &dialog_name) {
  CTagSheet *sheet = CTagSheet::current();
  if (sheet == nullptr || sheet->owner() == nullptr) return;
  std::vector<std::string> values;
  // A field without a control goes as an empty text, the client's "no value".
  for_each_field(table, [&](QVCFG_FLD *field) { values.push_back(GetControlText(field).value_or(std::string())); });
  for_each_select(table, [&](QVCFG_SELFLD *select) {
    int32_t id = qvCfgSel_get_fldid(select);
    int32_t selected = GetCurSel(id);
    values.push_back(selected < 0 ? std::string() : GetLBText(id, selected));
  });
  SendSubscript(*sheet);
  com::Variant data(com::Array::of_strings(std::move(values)));
  sheet->owner()->Fire_HostDataRequest(code, data, dialog_name);
  if (!data.is_array() && data.type() == com::VarType::String) {
    com::prompt::msgbox(com::CStr(data), com::prompt::ok_only, "ERROR");
    save_status_ = save_failed;
    return;
  }
  save_status_ = save_written;
  SetModified(false);
}

}  // namespace tageditor
