// Deleting the current row: first its rows in the child tables, at every depth, then the row.
#include "model/model.h"
#include "qvcfg.h"
#include "rows/relations.h"
#include "rows/row_edit.h"
#include "rows/selection.h"
#include "rows/write_mode.h"
#include "table/table_layer.h"

namespace {

int32_t delete_children(QVCFG_CDB* cdb, int32_t depth_left);

// Deletes every row of child that belongs to its header's current row, each after its own
// children. Every row is taken, whatever filter the child table has, so that none is left
// without its header. 0, or the first failure.
int32_t delete_rows_of(QVCFG_CDB* child, int32_t depth_left) {
    if (cdb_begin_child_rows(child) != QVCFG_E_GOOD) return QVCFG_E_DBERROR;
    int32_t rc = sel_move_status(cdb_seek_selection(child, 0));
    while (rc == QVCFG_E_GOOD) {
        if (cdb_read_row(child) != 0) {
            rc = QVCFG_E_DBERROR;
        } else if ((rc = delete_children(child, depth_left - 1)) == QVCFG_E_GOOD &&
                   (rc = row_delete_one(child)) == QVCFG_E_GOOD) {
            rc = cdb_off_row(child) ? QVCFG_E_ENDOFSEL : QVCFG_E_GOOD;
        }
    }
    qvCfgCDB_select_end(child);
    return rc == QVCFG_E_ENDOFSEL ? QVCFG_E_GOOD : QVCFG_E_DBERROR;
}

int32_t delete_children(QVCFG_CDB* cdb, int32_t depth_left) {
    if (depth_left <= 0) return QVCFG_E_GOOD;
    for (int32_t i = 0; QVCFG_CDB* child = cdb_nth_child(cdb, i); ++i)
        if (const int32_t rc = delete_rows_of(child, depth_left)) return rc;
    return QVCFG_E_GOOD;
}

}  // namespace

extern "C" {

QVCFG_API int32_t qvCfgCDB_select_delete(QVCFG_CDB* cdb) {
    if (cdb == nullptr) return QVCFG_E_INVARG;
    if ((cdb->flags & CDB_RESERVED) != 0) return QVCFG_E_RSVDTBL;
    if (cdb_related_in_selection(cdb)) return QVCFG_E_SELBEGUN;
    if (const int32_t rc = sel_need_open(cdb)) return rc;
    RowWriteMode write;
    if (const int32_t rc = write.status()) return rc;
    if (const int32_t rc = qvCfgCDB_lock(cdb, 1)) return rc;
    // Callers announce a deleted row only on 0: when a child row cannot go, the row stays,
    // and the answer says that it was not deleted.
    int32_t rc = delete_children(cdb, cdb_relation_depth(cdb));
    if (rc == QVCFG_E_GOOD) rc = row_delete_one(cdb);
    if (rc == QVCFG_E_GOOD && cdb->filter != nullptr && !cdb_off_row(cdb) && !sel_filter_passes(cdb))
        rc = qvCfgCDB_select_next(cdb);
    qvCfgCDB_unlock(cdb, 1);
    return rc;
}

}  // extern "C"
