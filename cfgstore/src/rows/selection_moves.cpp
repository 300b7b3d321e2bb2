// Moving through a selection: first and last rows, single steps and skips, each passing over
// the rows on which the filter is false.
#include <cstdlib>

#include "model/model.h"
#include "qvcfg.h"
#include "rows/selection.h"
#include "table/cdb_selection.h"
#include "table/table_layer.h"

namespace {

// The checks of a move that needs an open table and a selection (and a first row).
int32_t need_selection(const QVCFG_CDB* cdb) {
    if (const int32_t rc = sel_need_open(cdb)) return rc;
    return sel_need_selection(cdb);
}

int32_t need_position(const QVCFG_CDB* cdb) {
    if (const int32_t rc = sel_need_open(cdb)) return rc;
    return sel_need_position(cdb);
}

using Step = int32_t (*)(QVCFG_CDB*);

// Steps (reading each row) while the filter is false on the row reached.
int32_t step_past_filter(QVCFG_CDB* cdb, Step step) {
    for (;;) {
        const int32_t rc = sel_move_status(step(cdb));
        if (rc != QVCFG_E_GOOD || sel_filter_passes(cdb)) return rc;
    }
}

// The first (direction 0) or last (-1) row of the selection that passes the filter.
int32_t seek_end(QVCFG_CDB* cdb, int32_t direction) {
    if (const int32_t rc = need_selection(cdb)) return rc;
    // The sequence value is no part of the search.
    if (cdb->seq_field != nullptr) cdb->seq_field->value = 0;
    int32_t rc = sel_move_status(cdb_seek_selection(cdb, direction));
    if (rc != QVCFG_E_GOOD) return rc;
    if (cdb_read_keys(cdb) != 0 || cdb_read_row(cdb) != 0) return QVCFG_E_DBERROR;
    if (!sel_filter_passes(cdb)) {
        rc = step_past_filter(cdb, direction < 0 ? cdb_previous : cdb_next);
        if (rc != QVCFG_E_GOOD) return rc;
    }
    cdb->flags |= CDB_POSITIONED;
    return QVCFG_E_GOOD;
}

int32_t record_number(const QVCFG_CDB* cdb) {
    char text[16];
    return cdb_recno_text(const_cast<QVCFG_CDB*>(cdb), text) == 0 ? static_cast<int32_t>(std::atol(text)) : 0;
}

// A skip with a filter: count single rows that pass it. When the selection ends on the way,
// the last row that passed is taken again and the answer is -8.
int32_t skip_filtered(QVCFG_CDB* cdb, int32_t count) {
    int32_t kept = record_number(cdb);
    const Step step = count < 0 ? cdb_previous : cdb_next;
    for (int32_t left = count < 0 ? -count : count; left > 0; --left) {
        const int32_t rc = step_past_filter(cdb, step);
        if (rc == QVCFG_E_ENDOFSEL) {
            return qvCfgCDB_select_rowno(cdb, kept) == QVCFG_E_GOOD ? QVCFG_E_ENDOFSEL : QVCFG_E_DBERROR;
        }
        if (rc != QVCFG_E_GOOD) return rc;
        kept = record_number(cdb);
    }
    return QVCFG_E_GOOD;
}

}  // namespace

extern "C" {

QVCFG_API int32_t qvCfgCDB_select_first(QVCFG_CDB* cdb) { return seek_end(cdb, 0); }

QVCFG_API int32_t qvCfgCDB_select_last(QVCFG_CDB* cdb) { return seek_end(cdb, -1); }

QVCFG_API int32_t qvCfgCDB_select_next(QVCFG_CDB* cdb) {
    if (const int32_t rc = need_position(cdb)) return rc;
    return step_past_filter(cdb, cdb_next);
}

QVCFG_API int32_t qvCfgCDB_select_previous(QVCFG_CDB* cdb) {
    if (const int32_t rc = need_position(cdb)) return rc;
    return step_past_filter(cdb, cdb_previous);
}

QVCFG_API int32_t qvCfgCDB_select_skip(QVCFG_CDB* cdb, int32_t count) {
    if (const int32_t rc = need_position(cdb)) return rc;
    if (count == 0) return QVCFG_E_GOOD;
    if (cdb->filter != nullptr) return skip_filtered(cdb, count);
    return sel_move_status(cdb_step(cdb, count));
}

QVCFG_API int32_t qvCfgCDB_select_last_ex(QVCFG_CDB* cdb, int32_t step) {
    if (const int32_t rc = need_selection(cdb)) return rc;
    // A step that does not move forwards would repeat for ever.
    if (step < 1) return QVCFG_E_INVARG;
    while (cdb_step(cdb, step) == 0) {
    }
    // The last step may have gone up to step entries past the selection's end: the way back
    // to its last row is as long.
    int32_t rc = QVCFG_E_ENDOFSEL;
    for (int32_t back = 0; rc == QVCFG_E_ENDOFSEL && back < step; ++back) rc = sel_move_status(cdb_step(cdb, -1));
    cdb->flags |= CDB_POSITIONED;
    if (cdb->filter == nullptr || (rc == QVCFG_E_GOOD && sel_filter_passes(cdb))) return rc;
    return qvCfgCDB_select_previous(cdb);
}

}  // extern "C"
