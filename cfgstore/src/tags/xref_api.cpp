// The cross-reference table of the API: where tags are used, as a selectable table whose rows
// come back as cross-reference records. Read only: the library alone writes cross references.
#include "model/model.h"
#include "qvcfg.h"
#include "tags/session_tables.h"
#include "tags/tag_records.h"
#include "tags/tag_selection.h"
#include "tags/tagdb.h"

namespace {

// Each function below that takes a table handle passes this same constant on to the shared tag
// selection code.
constexpr uint32_t kXref = CDB_RSVD_XREF;

// The shared selection code hands the record over as an untyped pointer. The cast holds only
// because move and qvCfgXREF_select_name, which pass this function on, always pair it with a
// QVCFG_XREF.
int32_t fill_xref(QVCFG_CDB* table, void* record) { return xref_row_to_record(table, static_cast<QVCFG_XREF*>(record)); }

// The five moves below differ only in the table-level select function given as step; the record is
// filled through fill_xref in each case.
int32_t move(QVCFG_CDB* table, TagSelectMove step, QVCFG_XREF* xref) {
    return tag_select_move(table, kXref, step, xref, fill_xref);
}

}  // namespace

extern "C" {

// The handle found here is the one that the other functions take, so a caller starts with this
// call.
QVCFG_API int32_t qvCfgXREF_get_cdb(QVCFG_SESS* sess, QVCFG_CDB** cdb) {
    return session_find_table(sess, "xref.ac", "xref", cdb);
}

QVCFG_API int32_t qvCfgXREF_select_begin(QVCFG_CDB* cdb) { return tag_select_begin(cdb, kXref); }
QVCFG_API int32_t qvCfgXREF_select_end(QVCFG_CDB* cdb) { return tag_select_end(cdb, kXref); }

QVCFG_API int32_t qvCfgXREF_select_first(QVCFG_CDB* cdb, QVCFG_XREF* xref) { return move(cdb, qvCfgCDB_select_first, xref); }
QVCFG_API int32_t qvCfgXREF_select_last(QVCFG_CDB* cdb, QVCFG_XREF* xref) { return move(cdb, qvCfgCDB_select_last, xref); }
QVCFG_API int32_t qvCfgXREF_select_next(QVCFG_CDB* cdb, QVCFG_XREF* xref) { return move(cdb, qvCfgCDB_select_next, xref); }
QVCFG_API int32_t qvCfgXREF_select_previous(QVCFG_CDB* cdb, QVCFG_XREF* xref) {
    return move(cdb, qvCfgCDB_select_previous, xref);
}
QVCFG_API int32_t qvCfgXREF_select_current(QVCFG_CDB* cdb, QVCFG_XREF* xref) {
    return move(cdb, qvCfgCDB_select_current, xref);
}

// A selection by name needs the name as well as the record, so it does not go through move, but it
// fills the record through the same fill_xref.
QVCFG_API int32_t qvCfgXREF_select_name(QVCFG_CDB* cdb, const char* name, QVCFG_XREF* xref) {
    return tag_select_name(cdb, kXref, name, xref, fill_xref, true);
}

// No record is passed here, so a caller that wants the row reads it with a call such as
// qvCfgXREF_select_current.
QVCFG_API int32_t qvCfgXREF_select_skip(QVCFG_CDB* cdb, int32_t count) { return tag_select_skip(cdb, kXref, count); }
QVCFG_API int32_t qvCfgXREF_set_filter(QVCFG_CDB* cdb, const char* expression) {
    return tag_set_filter(cdb, kXref, expression);
}
QVCFG_API int32_t qvCfgXREF_reset_filter(QVCFG_CDB* cdb) { return tag_reset_filter(cdb, kXref); }
QVCFG_API int32_t qvCfgXREF_create_expr(QVCFG_CDB* cdb, const char* text, QVCFG_EXPR** expr) {
    return tag_create_expr(cdb, kXref, text, expr);
}
// The number of rows comes back through count; the return value is the result of the call.
QVCFG_API int32_t qvCfgXREF_count(QVCFG_CDB* cdb, int32_t* count) { return tag_count(cdb, kXref, count); }

}  // extern "C"
