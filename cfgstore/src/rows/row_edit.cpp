#include "rows/row_edit.h"

#include <strings.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "model/model.h"
#include "model/row_snapshot.h"
#include "qvcfg.h"
#include "rows/selection.h"
#include "table/table_layer.h"
#include "tags/xref_sync.h"

namespace {

// A key-only select field that is also a data column is written after the columns, so it
// takes the column's value first: a row whose key column the caller changed is written with
// the new value, as an insert writes it, instead of keeping the old key behind the caller's
// back.
void key_only_selects_follow_columns(QVCFG_CDB* cdb) {
    for (QVCFG_SELFLD* sel = cdb->first_select; sel != nullptr; sel = sel->next) {
        if ((sel->flags & SEL_NEW) != 0 || (sel->flags & SEL_IS_COLUMN) == 0) continue;
        for (const QVCFG_FLD* fld = cdb->first_field; fld != nullptr; fld = fld->next) {
            if (fld_kind(fld) != FLD_KIND_DATA || fld->value == nullptr ||
                strcasecmp(fld->name, sel->name) != 0)
                continue;
            const size_t length = strnlen(fld->value, static_cast<size_t>(sel->width));
            std::memcpy(sel->value, fld->value, length);
            sel->value[length] = '\0';
        }
    }
}

// A failed rewrite leaves the old row in the file: its references, removed before the write,
// are made again from it, so that a tag the row still names keeps them.
void restore_old_references(QVCFG_CDB* cdb) {
    if (sel_read_current(cdb) != QVCFG_E_GOOD) return;
    row_save_selects(cdb);
    row_sync_xrefs(cdb, true);
}

}  // namespace

void row_save_selects(QVCFG_CDB* cdb) {
    int32_t seq = 0;
    const char* domain = nullptr;
    cdb_select_save(cdb, &seq, &domain);
}

bool row_recno_text(QVCFG_CDB* cdb, char* buffer) {
    char padded[16];
    if (cdb_recno_text(cdb, padded) != 0) return false;
    std::snprintf(buffer, 12, "%ld", std::strtol(padded, nullptr, 10));
    return true;
}

int32_t row_sync_xrefs(QVCFG_CDB* cdb, bool add) {
    if (!add) return xref_sync_row(cdb, 0, nullptr);
    char recno[12];
    if (!row_recno_text(cdb, recno)) return -1;
    return xref_sync_row(cdb, 1, recno);
}

int32_t row_delete_one(QVCFG_CDB* cdb) {
    row_save_selects(cdb);
    if (row_sync_xrefs(cdb, false) != 0 || cdb_delete_row(cdb) != 0) return QVCFG_E_DBERROR;
    return QVCFG_E_GOOD;
}

int32_t row_rewrite(QVCFG_CDB* cdb) {
    if (cdb_lock_table(cdb) != 0) return QVCFG_E_DBLOCK;
    RowSnapshot caller{};
    if (!snapshot_new(cdb, &caller)) {
        cdb_unlock_table(cdb);
        return QVCFG_E_MEMORY;
    }
    snapshot_save(cdb, &caller);
    int32_t rc = sel_read_current(cdb);
    if (rc == QVCFG_E_GOOD) {
        row_save_selects(cdb);
        if (row_sync_xrefs(cdb, false) != 0) rc = QVCFG_E_DBERROR;
    }
    snapshot_restore(cdb, &caller);
    if (rc == QVCFG_E_GOOD) {
        key_only_selects_follow_columns(cdb);
        row_save_selects(cdb);
        if (cdb_write_row(cdb, CDB_PART_DATA | CDB_PART_SEQUENCE | CDB_PART_SELECT | CDB_PART_DOMAIN) != 0) {
            restore_old_references(cdb);
            snapshot_restore(cdb, &caller);
            rc = QVCFG_E_DBERROR;
        } else if (row_sync_xrefs(cdb, true) != 0) {
            rc = QVCFG_E_DBERROR;
        }
    }
    snapshot_free(&caller);
    if (rc != QVCFG_E_GOOD) {
        cdb_unlock_table(cdb);
        return rc;
    }
    return cdb_flush_unlock(cdb) == 0 ? QVCFG_E_GOOD : QVCFG_E_DBERROR;
}
