// INSERT and kind 269: a row is appended, or, once a ring table holds its maximum of rows,
// written over the row after the one written last (from the maximum back to 1).
#include "sql/sql_error_codes.h"
#include "statement/sql_executors.h"
#include "statement/sql_run.h"
#include "table/engine_start.h"

namespace {

// Rebuilds the production index of a full ring table before its first row is written over
// again, then opens the table for the cursor once more; 0 or -1 (code set).
int32_t rebuild_before_wrap(SqlRun& run) {
    SV_TABLE* table = run.table();
    std::vector<SqlTag> tags;
    const std::string name = table->name;
    const std::string file = table->file;
    if (!sql_table_tags(run.database, name, tags)) return -1;
    sv_table_close(table, SV_CLOSE_REBUILD);
    if (sql_build_index(run.database, file, tags) != 0 && sv_engine_error() != dbase::e4unique)
        return -1;
    sv_clear_error();
    return sql_open_table(run);
}

int32_t write_over(SqlRun& run, uint32_t position) {
    SV_TABLE* table = run.table();
    dbase::Data4* data = table->data;
    dbase::d4blank(data);
    sql_make_assignments(run, 0, run.statement().descriptors.size());
    const int rc = dbase::d4write(data, int32_t(position));
    if (rc == 0) return 0;
    sv_set_error(SQLERR_ENGINE);
    // A refused row leaves the old one in the file; the buffer takes it back.
    if (rc == dbase::e4unique) dbase::d4go(data, int32_t(position));
    return -1;
}

}  // namespace

int32_t sql_exec_insert(SqlRun& run) {
    if (sql_open_table(run) != 0) return -1;
    SV_CURSOR* cursor = run.cursor;
    if (dbase::Code4* engine = engine_context()) dbase::error4set(engine, 0);
    SV_TABLE* table = run.table();
    const uint32_t count = uint32_t(dbase::d4reccount(table->data));
    if (table->ring_max == 0 && table->ring_pos == 0) table->ring_pos = count;
    const uint32_t remembered = table->ring_pos;
    const bool full = table->ring_max > 0 && count >= table->ring_max;
    int32_t result = sql_check_assignments(run, 0, run.statement().descriptors.size());
    if (result != 0) {
        dbase::d4unlock(table->data);
        return sv_set_error(result);
    }
    if (!full) {
        bool done = dbase::d4append_start(table->data) == 0;
        if (done) {
            sql_make_assignments(run, 0, run.statement().descriptors.size());
            done = dbase::d4append(table->data) == 0;
        }
        result = done ? 0 : sv_set_error(SQLERR_ENGINE);
    } else {
        const uint32_t position = table->ring_pos >= table->ring_max ? 1 : table->ring_pos + 1;
        cursor->current = int32_t(position);
        result = dbase::d4go(table->data, int32_t(position)) == 0 ? 0 : sv_set_error(SQLERR_ENGINE);
        if (result == 0 && position == 1 && !table->indexes.empty()) {
            table->ring_pos = remembered;
            result = rebuild_before_wrap(run);
            table = run.table();
            if (result == 0 && dbase::d4go(table->data, int32_t(position)) != 0)
                result = sv_set_error(SQLERR_ENGINE);
        }
        if (result == 0) result = write_over(run, position);
    }
    if (!table) return -1;
    if (result == 0) {
        cursor->row_count = 1;
        cursor->current = table->current = dbase::d4recno(table->data);
        table->ring_pos = uint32_t(cursor->current);
    } else {
        cursor->current = table->current = int32_t(remembered);
        table->ring_pos = remembered;
    }
    if (sql_flush_on()) dbase::d4flush(table->data);
    dbase::d4unlock(table->data);
    return result;
}
