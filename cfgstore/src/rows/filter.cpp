// The row filter of a selection and the expressions that callers test rows with: dBASE
// expressions compiled over the open table's columns. They only select rows.
#include <new>

#include "model/model.h"
#include "qvcfg.h"
#include "rows/selection.h"
#include "table/cdb_selection.h"
#include "table/engine_errors.h"
#include "table/table_layer.h"

struct QVCFG_EXPR {
    dbase::Expr4* expression;
};

namespace {

// The checks of the calls that change what a selection would honour.
int32_t need_no_selection(const QVCFG_CDB* cdb) {
    if (cdb == nullptr) return QVCFG_E_INVARG;
    return (cdb->flags & CDB_SELECTING) != 0 ? QVCFG_E_SELBEGUN : QVCFG_E_GOOD;
}

// The text compiled over the open table, or null; a refused text leaves no engine error
// behind for the next caller to find.
dbase::Expr4* compile(QVCFG_CDB* cdb, const char* text) {
    dbase::Expr4* expression = cdb_expr_parse(cdb, text);
    if (expression == nullptr) cfg_engine_clear_error();
    return expression;
}

}  // namespace

extern "C" {

QVCFG_API int32_t qvCfgCDB_set_filter(QVCFG_CDB* cdb, const char* expression) {
    if (const int32_t rc = need_no_selection(cdb)) return rc;
    if (expression == nullptr) return QVCFG_E_INVARG;
    if (const int32_t rc = sel_need_open(cdb)) return rc;
    dbase::Expr4* compiled = compile(cdb, expression);
    if (compiled == nullptr) return QVCFG_E_BADEXPR;
    cdb_expr_free(cdb->filter);
    cdb->filter = compiled;
    return QVCFG_E_GOOD;
}

QVCFG_API int32_t qvCfgCDB_reset_filter(QVCFG_CDB* cdb) {
    if (const int32_t rc = need_no_selection(cdb)) return rc;
    cdb_expr_free(cdb->filter);
    cdb->filter = nullptr;
    return QVCFG_E_GOOD;
}

QVCFG_API int32_t qvCfgCDB_create_expr(QVCFG_CDB* cdb, const char* text, QVCFG_EXPR** expr) {
    if (const int32_t rc = need_no_selection(cdb)) return rc;
    if (text == nullptr || expr == nullptr) return QVCFG_E_INVARG;
    if (const int32_t rc = sel_need_open(cdb)) return rc;
    dbase::Expr4* compiled = compile(cdb, text);
    if (compiled == nullptr) return QVCFG_E_BADEXPR;
    auto* made = new (std::nothrow) QVCFG_EXPR{compiled};
    if (made == nullptr) {
        cdb_expr_free(compiled);
        return QVCFG_E_MEMORY;
    }
    *expr = made;
    return QVCFG_E_GOOD;
}

QVCFG_API int32_t qvCfgCDB_evaluate_expr(QVCFG_EXPR* expr) {
    if (expr == nullptr) return QVCFG_E_INVARG;
    return cdb_expr_true(expr->expression) != 0 ? QVCFG_E_GOOD : QVCFG_E_NOEXPRMATCH;
}

QVCFG_API int32_t qvCfgCDB_destroy_expr(QVCFG_EXPR** expr) {
    if (expr == nullptr || *expr == nullptr) return QVCFG_E_INVARG;
    cdb_expr_free((*expr)->expression);
    delete *expr;
    *expr = nullptr;
    return QVCFG_E_GOOD;
}

}  // extern "C"
