/*
 * Walks the session's definitions, header tables and related tables by index and compares names
 * without regard to case; a null name matches nothing. IsPtagReference chains the searches:
 * definition by file, header table by name, the tree below it, then the first persistent-tag
 * column. An entry that the library does not deliver is skipped and the walk goes on.
 */
#include "tables/definition_search.h"

#include <strings.h>

namespace tageditor {
namespace {

bool same_text(const char *a, const char *b) { return a != nullptr && b != nullptr && ::strcasecmp(a, b) == 0; }

}  // namespace

int32_t FindAcByFile(QVCFG_SESS *session, const char *file, QVCFG_AC **ac) {
  int32_t count = qvCfgSess_num_ac(session);
  for (int32_t index = 0; index < count; ++index) {
    QVCFG_AC *candidate = nullptr;
    if (qvCfgSess_nth_ac(session, index, &candidate) != 0) continue;
    if (same_text(qvCfgAC_get_filename(candidate), file)) {
      *ac = candidate;
      return 0;
    }
  }
  return QVCFG_E_NOTFOUND;
}

int32_t FindHeaderTable(QVCFG_AC *ac, const char *name, QVCFG_CDB **table) {
  int32_t count = qvCfgAC_num_hdrcdb(ac);
  for (int32_t index = 0; index < count; ++index) {
    if (qvCfgAC_nth_hdrcdb(ac, index, table) != 0) continue;
    if (same_text(qvCfgCDB_get_name(*table), name)) break;
  }
  return 0;
}

int32_t FindTableInTree(QVCFG_CDB *table, const char *name, QVCFG_CDB **found) {
  if (table == nullptr) return -1;
  if (same_text(qvCfgCDB_get_name(table), name)) {
    *found = table;
    return 0;
  }
  int32_t count = qvCfgCDB_num_relatecdb(table);
  for (int32_t index = 0; index < count; ++index) {
    QVCFG_CDB *related = nullptr;
    // A match ends the walk at every level of the recursion. found is written only on a match, so
    // a branch that fails leaves it as it was.
    if (qvCfgCDB_nth_relatecdb(table, index, &related) == 0 && FindTableInTree(related, name, found) == 0) return 0;
  }
  return -1;
}

const char *PtagFieldName(QVCFG_CDB *table) {
  int32_t count = qvCfgCDB_num_fld(table);
  for (int32_t index = 0; index < count; ++index) {
    QVCFG_FLD *field = nullptr;
    if (qvCfgCDB_nth_fld(table, index, &field) == 0 && qvCfgFld_is_ptag(field) == 1) return qvCfgFld_get_name(field);
  }
  return nullptr;
}

bool IsPtagReference(QVCFG_SESS *session, const char *file, const char *table, const char *column) {
  QVCFG_AC *ac = nullptr;
  if (FindAcByFile(session, file, &ac) != 0) return false;
  QVCFG_CDB *header = nullptr;
  // The status is 0 in every case, so it tells nothing here. With no header tables header stays
  // null, which FindTableInTree answers with -1.
  FindHeaderTable(ac, table, &header);
  QVCFG_CDB *found = nullptr;
  if (FindTableInTree(header, table, &found) != 0) return false;
  return same_text(column, PtagFieldName(found));
}

}  // namespace tageditor
