// Locks of a table together with its child tables at every depth, as a key change or a
// delete needs them. Levels nest, so a caller may hold them around several calls.
#include "model/model.h"
#include "qvcfg.h"
#include "rows/relations.h"
#include "table/table_layer.h"

namespace {

void unlock_tree(QVCFG_CDB* cdb, bool with_related, int32_t depth_left) {
    if (with_related && depth_left > 0)
        for (int32_t i = 0; QVCFG_CDB* child = cdb_nth_child(cdb, i); ++i)
            unlock_tree(child, true, depth_left - 1);
    cdb_flush_unlock(cdb);
}

int32_t lock_tree(QVCFG_CDB* cdb, bool with_related, int32_t depth_left) {
    if (cdb_lock_table(cdb) != 0) return QVCFG_E_DBLOCK;
    if (!with_related || depth_left <= 0) return QVCFG_E_GOOD;
    for (int32_t i = 0; QVCFG_CDB* child = cdb_nth_child(cdb, i); ++i) {
        const int32_t rc = lock_tree(child, true, depth_left - 1);
        if (rc == QVCFG_E_GOOD) continue;
        // A level left behind would keep the files locked against every other process.
        while (--i >= 0) unlock_tree(cdb_nth_child(cdb, i), true, depth_left - 1);
        cdb_unlock_table(cdb);
        return rc;
    }
    return QVCFG_E_GOOD;
}

}  // namespace

extern "C" {

QVCFG_API int32_t qvCfgCDB_lock(QVCFG_CDB* cdb, int32_t with_related) {
    if (cdb == nullptr) return QVCFG_E_INVARG;
    return lock_tree(cdb, with_related != 0, cdb_relation_depth(cdb));
}

QVCFG_API int32_t qvCfgCDB_unlock(QVCFG_CDB* cdb, int32_t with_related) {
    if (cdb == nullptr) return QVCFG_E_INVARG;
    unlock_tree(cdb, with_related != 0, cdb_relation_depth(cdb));
    return QVCFG_E_GOOD;
}

}  // extern "C"
