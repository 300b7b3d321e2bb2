// Finding definitions, tables and persistent-tag columns in the session's definition model.
#pragma once

#include "qvcfg.h"

namespace tageditor {

// The definition whose .ac file name equals file in any case: 0, or -9 when none does.
int32_t FindAcByFile(QVCFG_SESS *session, const char *file, QVCFG_AC **ac);
// The header table whose name equals name in any case; when none does, the last header table
// is left in table. 0.
int32_t FindHeaderTable(QVCFG_AC *ac, const char *name, QVCFG_CDB **table);
// The table itself when its name equals name in any case, else its related tables depth first:
// 0 found, -1 not.
int32_t FindTableInTree(QVCFG_CDB *table, const char *name, QVCFG_CDB **found);
// The name of the table's first persistent-tag column, or nullptr.
const char *PtagFieldName(QVCFG_CDB *table);

// Whether column is the persistent-tag column of the table name, found in the header tables of
// the definition file and below them.
bool IsPtagReference(QVCFG_SESS *session, const char *file, const char *table, const char *column);

}  // namespace tageditor
