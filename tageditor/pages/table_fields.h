// Walking a table's fields and select fields in definition order.
#pragma once

#include "qvcfg.h"

namespace tageditor {

// Fields that cannot be fetched are skipped, so each is called only for those the library
// returned. The count is read once, before the first call.
template <typename Each>
void for_each_field(QVCFG_CDB *table, Each each) {
  for (int32_t index = 0, count = qvCfgCDB_num_fld(table); index < count; ++index) {
    QVCFG_FLD *field = nullptr;
    if (qvCfgCDB_nth_fld(table, index, &field) == 0) each(field);
  }
}

// Works like for_each_field, but over the select fields.
template <typename Each>
void for_each_select(QVCFG_CDB *table, Each each) {
  for (int32_t index = 0, count = qvCfgCDB_num_selfld(table); index < count; ++index) {
    QVCFG_SELFLD *select = nullptr;
    if (qvCfgCDB_nth_selfld(table, index, &select) == 0) each(select);
  }
}

}  // namespace tageditor
