// The selection's states: beginning (criteria and the table lock), ending, reading the current
// row, record numbers and row identifiers, and the truncation marks of the search key.
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "model/acdef.h"
#include "model/model.h"
#include "model/model_text.h"
#include "qvcfg.h"
#include "rows/relations.h"
#include "rows/selection.h"
#include "table/cdb_selection.h"
#include "table/table_layer.h"

namespace {

constexpr int32_t kRecnoDigits = 10;

// Copies at most width characters of text into a value buffer of width + 1.
void copy_value(char* value, const char* text, int32_t width) {
    // A null text counts as empty and a longer one is cut: with width 5, "ABCDEFG" leaves "ABCDE"
    // and the terminator goes to value[5], the last byte of the buffer.
    const size_t length = strnlen(text != nullptr ? text : "", static_cast<size_t>(width));
    std::memmove(value, text != nullptr ? text : "", length);
    value[length] = '\0';
}

}  // namespace

int32_t sel_need_open(const QVCFG_CDB* cdb) {
    if (cdb == nullptr) return QVCFG_E_INVARG;
    return cdb->dbfile != nullptr ? QVCFG_E_GOOD : QVCFG_E_CDBCLOSED;
}

// Reads the flags without a null check, so a caller must have refused a null table first.
int32_t sel_need_selection(const QVCFG_CDB* cdb) {
    return (cdb->flags & CDB_SELECTING) != 0 ? QVCFG_E_GOOD : QVCFG_E_NOSELBGN;
}

int32_t sel_need_position(const QVCFG_CDB* cdb) {
    return (cdb->flags & CDB_POSITIONED) != 0 ? QVCFG_E_GOOD : QVCFG_E_NOSEL1ST;
}

bool sel_filter_passes(const QVCFG_CDB* cdb) {
    return cdb->filter == nullptr || cdb_expr_true(cdb->filter) != 0;
}

int32_t sel_move_status(int32_t layer_result) {
    if (layer_result == 0) return QVCFG_E_GOOD;
    return layer_result == ECM_NOTFND ? QVCFG_E_ENDOFSEL : QVCFG_E_DBERROR;
}

int32_t sel_read_current(QVCFG_CDB* cdb) {
    // Being off any row is answered before the reads, which replace the key and column buffers;
    // that is why an update saves the caller's values in a snapshot before it calls this.
    if (cdb_off_row(cdb)) return QVCFG_E_ENDOFSEL;
    if (cdb_read_keys(cdb) != 0 || cdb_read_row(cdb) != 0) return QVCFG_E_DBERROR;
    return QVCFG_E_GOOD;
}

extern "C" {

QVCFG_API int32_t qvCfgCDB_select_criteria(QVCFG_CDB* cdb) {
    if (const int32_t rc = sel_need_open(cdb)) return rc;
    for (QVCFG_SELFLD* sel = cdb->first_select; sel != nullptr; sel = sel->next) {
        // A select field without a related table keeps the value that the caller put there.
        if (sel->rel_table == nullptr) continue;
        QVCFG_CDB* header = cdb_related_table(cdb, sel->rel_table);
        const QVCFG_FLD* column = header != nullptr && sel->rel_column != nullptr
                                      ? cdb_find_field(header, sel->rel_column)
                                      : nullptr;
        // Fields ahead of the failing one have already taken their new values, and these are not
        // put back.
        if (column == nullptr) return QVCFG_E_BADRELATE;
        copy_value(sel->value, column->value, sel->width);
        if (header->domain_field != nullptr && cdb->domain_field != nullptr)
            copy_value(cdb->domain_field->value, header->domain_field->value, cdb->domain_field->width);
    }
    return QVCFG_E_GOOD;
}

QVCFG_API int32_t qvCfgCDB_select_begin(QVCFG_CDB* cdb) {
    if (const int32_t rc = sel_need_open(cdb)) return rc;
    if ((cdb->flags & CDB_SELECTING) != 0) return QVCFG_E_SELBEGUN;
    // The tag and cross-reference tables are walked whole: their key starts at the name.
    if ((cdb->flags & (CDB_RSVD_OBJECT | CDB_RSVD_XREF)) != 0 && cdb->first_select != nullptr)
        cdb->first_select->truncation = 1;
    // The criteria come before the lock, so that a bad relation returns with no lock to release.
    if (const int32_t rc = qvCfgCDB_select_criteria(cdb)) return rc;
    if (cdb_lock_table(cdb) != 0) return QVCFG_E_DBERROR;
    // Set only once the lock is held: after a refused lock, select_end answers -19 and does not
    // unlock.
    cdb->flags |= CDB_SELECTING;
    return QVCFG_E_GOOD;
}

QVCFG_API int32_t qvCfgCDB_select_end(QVCFG_CDB* cdb) {
    if (cdb == nullptr) return QVCFG_E_INVARG;
    if (const int32_t rc = sel_need_selection(cdb)) return rc;
    // Both flags go even when the unlock fails, so that a new selection can begin; that one needs
    // a first row of its own.
    cdb->flags &= ~(CDB_SELECTING | CDB_POSITIONED);
    return cdb_unlock_table(cdb) == 0 ? QVCFG_E_GOOD : QVCFG_E_DBERROR;
}

QVCFG_API int32_t qvCfgCDB_select_current(QVCFG_CDB* cdb) {
    if (cdb == nullptr) return QVCFG_E_INVARG;
    if (const int32_t rc = sel_need_selection(cdb)) return rc;
    if (const int32_t rc = sel_need_position(cdb)) return rc;
    return sel_read_current(cdb);
}

QVCFG_API int32_t qvCfgCDB_select_rowno(QVCFG_CDB* cdb, int32_t rowno) {
    if (const int32_t rc = sel_need_open(cdb)) return rc;
    if (const int32_t rc = sel_need_selection(cdb)) return rc;
    char text[24];
    // The precision pads with zeros to ten digits, so 42 becomes "0000000042"; the largest
    // int32_t, 2147483647, has exactly ten.
    std::snprintf(text, sizeof text, "%-.*" PRId32, kRecnoDigits, rowno);
    if (cdb_goto_recno(cdb, text) != 0)
        return cdb->engine_error == ECM_READR ? QVCFG_E_NOTFOUND : QVCFG_E_DBERROR;
    // Set before the read, because select_current answers -20 without it; it stays set when the
    // read fails.
    cdb->flags |= CDB_POSITIONED;
    // A record number can also name a deleted record, so a read that succeeds is still refused
    // when the engine reports ECM_ROWDELETED.
    if (qvCfgCDB_select_current(cdb) != QVCFG_E_GOOD || cdb->engine_error == ECM_ROWDELETED)
        return QVCFG_E_DBERROR;
    return QVCFG_E_GOOD;
}

QVCFG_API int32_t qvCfgCDB_select_rowid(QVCFG_CDB* cdb, const char* rowid) {
    if (const int32_t rc = sel_need_open(cdb)) return rc;
    if (rowid == nullptr) return QVCFG_E_INVARG;
    if (const int32_t rc = sel_need_selection(cdb)) return rc;
    const int32_t found = cdb_seek_rowid(cdb, rowid);
    if (found != 0) return found == ECM_NOTFND ? QVCFG_E_NOTFOUND : QVCFG_E_DBERROR;
    cdb->flags |= CDB_POSITIONED;
    // Every failed read becomes -15 here, even the -8 for being off any row, since the seek has
    // just found one.
    return qvCfgCDB_select_current(cdb) == QVCFG_E_GOOD ? QVCFG_E_GOOD : QVCFG_E_DBERROR;
}

QVCFG_API int32_t qvCfgCDB_select_truncate(QVCFG_CDB* cdb, const char* name) {
    if (const int32_t rc = sel_need_open(cdb)) return rc;
    // All marks are cleared first, so that at most one is set afterwards. A null or empty name
    // therefore just removes the marks, and an unknown name is reported with them already gone.
    if (cdb->domain_field != nullptr) cdb->domain_field->truncation = 0;
    for (QVCFG_SELFLD* sel = cdb->first_select; sel != nullptr; sel = sel->next) sel->truncation = 0;
    if (name == nullptr || name[0] == '\0') return QVCFG_E_GOOD;
    if (cdb->domain_field != nullptr && text_equal(cdb->domain_field->name, name)) {
        cdb->domain_field->truncation = 1;
        return QVCFG_E_GOOD;
    }
    QVCFG_SELFLD* sel = cdb_find_selfld(cdb, name);
    if (sel == nullptr) return QVCFG_E_NOTFOUND;
    sel->truncation = 1;
    return QVCFG_E_GOOD;
}

QVCFG_API int32_t qvCfgCDB_rowno(QVCFG_CDB* cdb, int32_t* rowno) {
    if (cdb == nullptr || rowno == nullptr) return QVCFG_E_INVARG;
    if (const int32_t rc = sel_need_selection(cdb)) return rc;
    char text[16];
    // This needs a selection but not CDB_POSITIONED, so gather_children can ask for the number
    // right after its own seek. Off a row the caller gets -1 along with the status.
    if (cdb_recno_text(cdb, text) != 0) {
        *rowno = -1;
        return QVCFG_E_ENDOFSEL;
    }
    *rowno = static_cast<int32_t>(std::strtol(text, nullptr, 10));
    return QVCFG_E_GOOD;
}

}  // extern "C"
