// UPDATE, DELETE and kind 272: the rows that the key range and the condition qualify are
// changed, deleted (with their index keys) or only marked deleted.
#include "sql/sql_error_codes.h"
#include "statement/sql_executors.h"
#include "statement/sql_run.h"

namespace {

// Acts on the current row; 0, or the engine's failure.
int act_on(SqlRun& run, int32_t record) {
    dbase::Data4* data = run.table()->data;
    const int16_t kind = run.statement().kind;
    if (kind == SQLK_UPDATE) {
        sql_make_assignments(run, 0, size_t(run.statement().set_count));
        return dbase::d4write(data, record);
    }
    dbase::d4delete(data);
    int rc = dbase::d4write(data, record);
    if (rc == 0 && kind == SQLK_DELETE) rc = dbase::d4remove_keys(data);
    return rc;
}

// Ends a failed scan; code 0 when the failure has set its code already.
int32_t fail(SqlRun& run, int32_t code) {
    run.cursor->current = 0;
    if (run.table()) {
        run.table()->current = 0;
        dbase::d4unlock(run.table()->data);
    }
    return code != 0 ? sv_set_error(code) : -1;
}

}  // namespace

int32_t sql_exec_change(SqlRun& run) {
    if (sql_open_table(run) != 0) return -1;
    SV_CURSOR* cursor = run.cursor;
    const SV_STATEMENT& statement = run.statement();
    // Values that a column cannot take stop the statement before any row is touched.
    if (statement.kind == SQLK_UPDATE) {
        if (const int32_t refused = sql_check_assignments(run, 0, size_t(statement.set_count)))
            return fail(run, refused);
    }
    sql_build_key_range(run);
    if (sql_position_start(run) != 0) return fail(run, 0);
    dbase::Data4* data = run.table()->data;
    int32_t eval_error = 0;
    for (;;) {
        const SqlRow row = sql_qualify(run, eval_error);
        if (row == SqlRow::END) break;
        if (row == SqlRow::PASS) {
            if (sql_step(run) != 0) return fail(run, 0);
            continue;
        }
        // The next row is learnt first: the change can move this one in the index order.
        const int32_t record = cursor->current;
        if (sql_step(run) != 0) return fail(run, 0);
        const int32_t next = cursor->current;
        if (dbase::d4go(data, record) != 0 || act_on(run, record) != 0)
            return fail(run, SQLERR_ENGINE);
        ++cursor->row_count;
        if (next > 0) {
            if (dbase::d4go(data, next) != 0) return fail(run, SQLERR_ENGINE);
        }
        cursor->current = next;
    }
    cursor->current = run.table()->current = -1;
    if (cursor->row_count > 0 && sql_flush_on()) dbase::d4flush(data);
    dbase::d4unlock(data);
    if (statement.kind == SQLK_MARK_DELETED) sv_table_close(run.table(), SV_CLOSE_STATEMENT);
    if (cursor->row_count > 0) return 0;
    // A row whose condition could not be evaluated is neither changed nor found.
    return sv_set_error(eval_error != 0 ? eval_error : SQLWRN_NOTFOUND);
}
