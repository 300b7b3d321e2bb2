/*
 * Gets the object table, creates a record and selects by name, in that order, and returns at the
 * first failure. Both outputs are nulled before the first call, so EndTagLookup can tell what was
 * reached and release just that.
 */
#include "tables/tag_lookup.h"

namespace tageditor {

int32_t LookupTag(QVCFG_SESS *session, const char *name, QVCFG_CDB **objects, QVCFG_TAG **record) {
  *objects = nullptr;
  *record = nullptr;
  int32_t status = qvCfgObj_get_cdb(session, objects);
  if (status != 0) return status;
  status = qvCfgTag_create(record);
  if (status != 0) return status;
  if (name == nullptr) return 0;
  qvCfgObj_select_begin(*objects);
  return qvCfgObj_select_name(*objects, name, *record);
}

void EndTagLookup(QVCFG_CDB *objects, QVCFG_TAG **record) {
  if (objects != nullptr) qvCfgObj_select_end(objects);
  if (record != nullptr && *record != nullptr) qvCfgTag_destroy(record);
}

const char *TagAttribute(QVCFG_TAG *record, int32_t attribute) {
  const char *value = nullptr;
  if (record == nullptr || qvCfgTag_get_attrvalp(record, attribute, &value) != 0 || value == nullptr) return "";
  return value;
}

}  // namespace tageditor
