// Ending a selection: the table lock that the selection held is released.
#include "table/cdb_selection.h"

#include "model/model.h"
#include "qvcfg.h"
#include "table/table_layer.h"

extern "C" {

QVCFG_API int32_t qvCfgCDB_select_end(QVCFG_CDB* cdb) {
    if (cdb == nullptr) return QVCFG_E_INVARG;
    if ((cdb->flags & CDB_SELECTING) == 0) return QVCFG_E_NOSELBGN;
    cdb->flags &= ~(CDB_SELECTING | CDB_POSITIONED);
    return cdb_unlock_table(cdb) == 0 ? QVCFG_E_GOOD : QVCFG_E_DBERROR;
}

}  // extern "C"
