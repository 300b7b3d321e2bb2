// Ctrl+T in a tag field opens a nested editor, in a process of its own, for the tag named
// there; the page waits until that editor's sheet closes.
#include "com/create.h"
#include "interfaces/tag_editor.h"
#include "pages/CQVTagPage.h"
#include "sheet/CTagSheet.h"

namespace tageditor {
namespace {

// The process-local number that stands for the mark "TagEditor Hot Key": 0 while no page holds
// it. Numbers of the range the system gives such marks.
struct HotKeyMark {
  int32_t value = 0;
  int32_t users = 0;
};

HotKeyMark &mark() {
  static HotKeyMark current;
  return current;
}

constexpr int32_t first_mark = 0xC000;

}  // namespace

int32_t AddTagHotKeyMark() {
  HotKeyMark &current = mark();
  if (current.users++ == 0) current.value = first_mark;
  return current.value;
}

void DeleteTagHotKeyMark() {
  HotKeyMark &current = mark();
  if (current.users > 0 && --current.users == 0) current.value = 0;
}

int32_t TagHotKeyMark() { return mark().value; }

void CQVTagPage::EnableTagHotKey(QVCFG_CDB *table) {
  const int32_t hot_key = TagHotKeyMark();
  if (hot_key == 0) return;
  for (int32_t index = 0, count = qvCfgCDB_num_fld(table); index < count; ++index) {
    QVCFG_FLD *field = nullptr;
    if (qvCfgCDB_nth_fld(table, index, &field) != 0) continue;
    if (qvCfgFld_get_disptype(field) != disp_tedit || qvCfgFld_get_type(field) != QVCFGFLD_TYPE_TAG) continue;
    int32_t id = qvCfgFld_get_resid(field);
    if (item(id) != nullptr) SetItemUserData(id, hot_key);
  }
  RegisterHotKey(hot_key, forms::hot_key_control, 'T');
}

void CQVTagPage::OnHotKey(int32_t hot_key_id, int32_t modifiers, int32_t key) {
  if (hot_key_id != TagHotKeyMark() || hot_key_id == 0 || modifiers != forms::hot_key_control || key != 'T') return;
  OnTagHotKey();
}

void CQVTagPage::OnTagHotKey() {
  const int32_t focused = FocusedItem();
  if (focused == 0 || GetItemUserData(focused) != TagHotKeyMark()) return;
  const std::string tag = GetDlgItemText(focused);
  if (tag.empty()) return;
  CTagSheet *sheet = CTagSheet::current();
  if (sheet == nullptr) return;
  try {
    com::Ptr<qv::ITagEditor> nested = com::create<qv::ITagEditor>(qv::tag_editor_version_independent_progid);
    nested->SetNested(1);
    com::Variant no_result = com::Variant::missing();
    nested->Edit(sheet->installation_dir(), sheet->application_dir(), tag, no_result);
  } catch (const com::Error &) {
    // No nested editor: nothing happens.
  }
}

}  // namespace tageditor
