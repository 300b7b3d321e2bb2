/*
 * Walks from a session to a task's AC and on to a named table, holding each handle so that
 * CloseAll can release it. OpenSession must succeed before a search, and the search position
 * next_ac_ lasts until the next CloseAll.
 */
#include "cCfgTableSession.h"

#include <strings.h>

namespace exprit {
namespace {

// A null name matches nothing, not even another null.
bool same_name(const char *a, const char *b) { return a != nullptr && b != nullptr && strcasecmp(a, b) == 0; }

}  // namespace

bool cCfgTableSession::OpenSession() {
  CloseAll();
  int32_t status = qvCfgSess_open(qorv_.c_str(), qvapp_.c_str(), &session_);
  if (status != 0 && session_ != nullptr) qvCfgSess_close(&session_);
  if (status != 0) session_ = nullptr;
  return session_ != nullptr;
}

QVCFG_AC *cCfgTableSession::FindTaskAC(const char *task) {
  if (session_ == nullptr) return nullptr;
  // next_ac_ moves on before the entry is tested, so a later call resumes behind it and no entry
  // is visited twice in a session.
  for (int32_t count = qvCfgSess_num_ac(session_); next_ac_ < count;) {
    QVCFG_AC *ac = nullptr;
    if (qvCfgSess_nth_ac(session_, next_ac_++, &ac) == 0 && same_name(qvCfgAC_get_task(ac), task)) return ac;
  }
  return nullptr;
}

QVCFG_CDB *cCfgTableSession::FindTable(QVCFG_AC *ac, const char *name) {
  if (ac == nullptr) return nullptr;
  int32_t opened = qvCfgAC_open_cdbs(ac, 1);
  // Tables that were already open count as opened.
  if (opened != 0 && opened != QVCFG_E_ISOPEN) return nullptr;
  // Remember the AC once its tables are open, so that they are closed again.
  if (ac_ != nullptr && ac_ != ac) qvCfgAC_close_cdbs(ac_);
  ac_ = ac;
  for (int32_t index = 0, count = qvCfgAC_num_hdrcdb(ac); index < count; ++index) {
    QVCFG_CDB *table = nullptr;
    if (qvCfgAC_nth_hdrcdb(ac, index, &table) == 0 && same_name(qvCfgCDB_get_name(table), name)) return table;
  }
  return nullptr;
}

QVCFG_CDB *cCfgTableSession::FindTableOfTask(const char *task, const char *name, int32_t attempts) {
  // Each round takes up the search after the AC just tried. With 3 attempts, a table held only by
  // the task's fourth AC is not found.
  for (int32_t attempt = 0; attempt < attempts; ++attempt) {
    QVCFG_AC *ac = FindTaskAC(task);
    if (ac == nullptr) return nullptr;
    if (QVCFG_CDB *table = FindTable(ac, name)) return table;
  }
  return nullptr;
}

// Releases from the inside out: selection, tables, then session. Clearing the pointers makes a
// second call, such as the destructor's, do nothing.
void cCfgTableSession::CloseAll() {
  if (selected_ != nullptr) qvCfgCDB_select_end(selected_);
  if (ac_ != nullptr) qvCfgAC_close_cdbs(ac_);
  if (session_ != nullptr) qvCfgSess_close(&session_);
  selected_ = nullptr;
  ac_ = nullptr;
  session_ = nullptr;
  next_ac_ = 0;
}

bool cCfgTableSession::TagExists(const std::string &name) {
  // OpenSession first closes what the object held, so this check ends any table work in progress.
  if (!OpenSession()) return false;
  QVCFG_CDB *objects = nullptr;
  bool exists = false;
  if (qvCfgObj_get_cdb(session_, &objects) == 0 && qvCfgObj_select_begin(objects) == 0) {
    size_t bracket = name.find('[');
    // "Level[3]" is looked up as "Level"; a name that starts with the bracket is kept whole.
    std::string looked_up = bracket != std::string::npos && bracket > 0 ? name.substr(0, bracket) : name;
    QVCFG_TAG *tag = nullptr;
    if (qvCfgTag_create(&tag) == 0) {
      exists = qvCfgObj_select_name(objects, looked_up.c_str(), tag) == 0;
      qvCfgTag_destroy(&tag);
    }
    qvCfgObj_select_end(objects);
  }
  CloseAll();
  return exists;
}

}  // namespace exprit
