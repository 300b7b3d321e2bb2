// Inserting a row: the buffers become a new row (a deleted record reused first), numbered in
// its key when the caller left the sequence value 0, with the cross references of its tags.
#include <strings.h>

#include "model/model.h"
#include "qvcfg.h"
#include "rows/row_edit.h"
#include "rows/selection.h"
#include "rows/write_mode.h"
#include "table/cdb_selection.h"
#include "table/table_layer.h"
#include "table/table_text.h"

namespace {

constexpr int32_t kSequenceStep = 10000;

// A sequence value 0 asks for the next number of the key: the highest one plus the step.
int32_t number_in_key(QVCFG_CDB* cdb) {
    QVCFG_SEQFLD* seq = cdb->seq_field;
    if (seq == nullptr || seq->value != 0) return QVCFG_E_GOOD;
    int32_t highest = 0;
    const int32_t rc = cdb_highest_seq(cdb, &highest);
    if (rc != 0 && rc != ECM_NOTFND) return QVCFG_E_DBERROR;
    seq->value = static_cast<int32_t>(static_cast<uint32_t>(highest) + kSequenceStep);
    return QVCFG_E_GOOD;
}

// The buffers of the key fields reach the columns of the same name, before the row is checked
// and again once it is numbered: the append writes the columns last, and a column left blank
// would otherwise take the row out of its key, or lose the sequence number that the insert
// has just given it.
void key_fields_into_columns(QVCFG_CDB* cdb) {
    char number[24] = "";
    if (cdb->seq_field != nullptr) zero_pad_number(number, cdb->seq_field->value, cdb->seq_field->width);
    for (QVCFG_FLD* fld = cdb->first_field; fld != nullptr; fld = fld->next) {
        if (fld_kind(fld) != FLD_KIND_DATA || fld->value == nullptr) continue;
        const char* key = nullptr;
        if (cdb->domain_field != nullptr && strcasecmp(cdb->domain_field->name, fld->name) == 0)
            key = cdb->domain_field->value;
        else if (cdb->seq_field != nullptr && strcasecmp(cdb->seq_field->name, fld->name) == 0)
            key = number;
        for (const QVCFG_SELFLD* sel = cdb->first_select; sel != nullptr && key == nullptr; sel = sel->next)
            if ((sel->flags & SEL_NEW) != 0 && strcasecmp(sel->name, fld->name) == 0) key = sel->value;
        if (key != nullptr) text_copy_cut(fld->value, static_cast<size_t>(fld->width) + 1, key);
    }
}

// Appends the row with its cross references under the table lock; 0 or -15. A row whose
// references cannot all be made is deleted again, so that -15 means nothing was inserted.
int32_t append_row(QVCFG_CDB* cdb) {
    key_fields_into_columns(cdb);
    row_save_selects(cdb);
    if (cdb_append_row(cdb) != 0) return QVCFG_E_DBERROR;
    if (row_sync_xrefs(cdb, true) == 0) return QVCFG_E_GOOD;
    cdb_delete_row(cdb);
    return QVCFG_E_DBERROR;
}

}  // namespace

extern "C" {

QVCFG_API int32_t qvCfgCDB_row_insert(QVCFG_CDB* cdb, QVCFG_VALERR* err) {
    if (cdb == nullptr || err == nullptr) return QVCFG_E_INVARG;
    if ((cdb->flags & CDB_RESERVED) != 0) return QVCFG_E_RSVDTBL;
    qvCfgValErr_clear(err);
    if ((cdb->flags & CDB_SELECTING) != 0) return QVCFG_E_SELBEGUN;
    if (const int32_t rc = sel_need_open(cdb)) return rc;
    RowWriteMode write;
    if (const int32_t rc = write.status()) return rc;
    key_fields_into_columns(cdb);
    if (const int32_t rc = qvCfgCDB_row_validate(cdb, err)) return rc;
    if (cdb_lock_table(cdb) != 0) return QVCFG_E_DBLOCK;
    int32_t rc = number_in_key(cdb);
    if (rc == QVCFG_E_GOOD) rc = append_row(cdb);
    if (rc != QVCFG_E_GOOD) {
        cdb_unlock_table(cdb);
        return rc;
    }
    return cdb_flush_unlock(cdb) == 0 ? QVCFG_E_GOOD : QVCFG_E_DBERROR;
}

}  // extern "C"
