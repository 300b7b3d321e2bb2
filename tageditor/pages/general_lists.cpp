// The domains and types the General page offers: the client's possible lists when it gave them,
// else the client's own answers in a client-data mode, else the DOMAIN and TYPE tables.
#include <algorithm>
#include <vector>

#include "com/array.h"
#include "com/basic.h"
#include "pages/general_page.h"
#include "server/CTagEditor.h"
#include "sheet/CTagSheet.h"
#include "tables/definition_search.h"
#include "tables/table_helpers.h"

namespace tageditor {
namespace {

const char *const standard_types[] = {"ANALOG", "DIGITAL", "FLOAT", "LONGANA", "MAILBOX", "MESSAGE"};

// A client's count is outside input: what is not a count in range counts as none.
int32_t client_count(const com::Variant &answer) {
  try {
    // A negative answer becomes 0 and a huge one 32767, which bounds the array made from it in
    // AddClientTexts. An answer that cannot be converted ends in the handler as 0.
    return std::clamp<int32_t>(com::CInt(answer), 0, INT16_MAX);
  } catch (const com::Error &) {
    return 0;
  }
}

}  // namespace

// Skips a text the list already has, compared exactly. The fill functions can therefore run again
// on a filled list, as CGeneralPage::OnSetActive does with the types.
void CGeneralPage::AddListText(int32_t id, const std::string &text) {
  for (int32_t index = 0, count = GetCount(id); index < count; ++index) {
    if (GetLBText(id, index) == text) return;
  }
  AddString(id, text);
}

// Asks the client twice: first for the count, then for the texts, with an array of that size for
// it to fill. Both answers come back in the variant passed along.
void CGeneralPage::AddClientTexts(int32_t id, int32_t count_code, int32_t list_code) {
  CTagSheet *sheet = CTagSheet::current();
  if (sheet == nullptr || sheet->owner() == nullptr) return;
  com::Variant count(int16_t{0});
  sheet->owner()->Fire_HostDataRequest(count_code, count, "");
  const int32_t n = client_count(count);
  if (n == 0) return;
  // Bounds are inclusive, so a count of 3 gives indexes 0 to 2. The return for a count of 0 above
  // keeps an upper bound of -1 from arising.
  com::Variant list(com::Array(com::VarType::String, {{0, n - 1}}));
  sheet->owner()->Fire_HostDataRequest(list_code, list, "");
  // The client may have put something else into the variant, so its type is tested again before
  // the texts are read.
  if (!list.is_array() || list.array().element_type() != com::VarType::String) return;
  for (const std::string &text : list.array().strings()) AddListText(id, text);
}

void CGeneralPage::AddColumnTexts(int32_t id, const char *file, const char *table, const char *column) {
  CTagSheet *sheet = CTagSheet::current();
  QVCFG_AC *ac = nullptr;
  if (sheet == nullptr || FindAcByFile(sheet->session(), file, &ac) != 0) return;
  QVCFG_CDB *header = nullptr;
  // No filter is passed, so the rows are not narrowed by one. The loop stops at the first status
  // other than 0, and the table is closed on that path as well.
  for (int32_t status = OpenTableAndSelect(ac, table, &header, nullptr, sheet->domain()); status == 0;
       status = qvCfgCDB_select_next(header)) {
    AddListText(id, GetFieldValueCopy(header, column).value_or(std::string()));
  }
  CloseTables(ac, header);
}

void CGeneralPage::RemoveListTexts(int32_t id, std::initializer_list<const char *> texts) {
  std::vector<std::string> kept;
  for (int32_t index = 0, count = GetCount(id); index < count; ++index) {
    std::string text = GetLBText(id, index);
    if (std::find(texts.begin(), texts.end(), text) == texts.end()) kept.push_back(std::move(text));
  }
  // Nothing to remove means the list is left untouched, selection included; a rebuild would empty
  // it first. After a rebuild the caller cannot count on the earlier selection.
  if (static_cast<int32_t>(kept.size()) == GetCount(id)) return;
  ResetContent(id);
  for (const std::string &text : kept) AddString(id, text);
}

// The sources exclude one another: the client's possible domains win even in a client-data mode,
// and the DOMAIN table is read only when neither applies.
void CGeneralPage::FillDomainList() {
  CTagSheet *sheet = CTagSheet::current();
  if (sheet == nullptr) return;
  if (!sheet->possible_domains().empty()) {
    for (const std::string &domain : sheet->possible_domains()) AddListText(general::domain, domain);
  } else if (CTagSheet::current_client_data()) {
    AddClientTexts(general::domain, qv::HDC_GET_DOMAIN_COUNT, qv::HDC_GET_DOMAIN_LIST);
  } else {
    AddColumnTexts(general::domain, "DOMAIN.AC", "DOMAIN", "DMNNAME");
  }
}

void CGeneralPage::FillTypeList() {
  CTagSheet *sheet = CTagSheet::current();
  if (sheet == nullptr) return;
  const int32_t id = general::type;
  if (!sheet->possible_types().empty()) {
    for (const std::string &type : sheet->possible_types()) AddListText(id, type);
    // One empty possible type stands for the standard types.
    if (GetCount(id) <= 1 && GetLBText(id, 0).empty()) {
      ResetContent(id);
      for (const char *type : standard_types) AddString(id, type);
    }
  } else if (CTagSheet::current_client_data()) {
    AddClientTexts(id, qv::HDC_GET_TYPE_COUNT, qv::HDC_GET_TYPE_LIST);
  } else {
    AddColumnTexts(id, "TYPE.AC", "TYPE", "SEGTYPE");
  }
  // Types are withdrawn once records depend on them. With a logging record MESSAGE and MAILBOX go;
  // a scaling record also takes DIGITAL. This runs after the fill because each fill may add them
  // again.
  if (sheet->logging_has_record()) RemoveListTexts(id, {"MESSAGE", "MAILBOX"});
  if (sheet->scaling_has_record()) RemoveListTexts(id, {"MESSAGE", "DIGITAL", "MAILBOX"});
  // An empty first item triggers the removal of all empty items, so that CGeneralPage::OnSetActive
  // does not pick an empty type as the default.
  if (GetCount(id) > 0 && GetLBText(id, 0).empty()) RemoveListTexts(id, {""});
}

}  // namespace tageditor
