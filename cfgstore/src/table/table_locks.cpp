// The engine's file locks of a table, nested, and the modification time that tells other
// processes that the table changed; the expressions that filter rows.
#include <fcntl.h>
#include <sys/stat.h>

#include "table/table_state.h"

int32_t cdb_lock_table(QVCFG_CDB* table) {
    QVCFG_DBFILE* files = table->dbfile;
    if (!files) return table_fail(table, ECM_INVREC);
    if (++files->lock_depth > 1) return 0;
    int32_t rc = dbase::d4lock_file(files->data);
    if (rc == 0) rc = dbase::d4lock_index(files->data);
    if (rc != 0) {
        files->lock_depth--;
        if (files->lock_depth == 0) dbase::d4unlock(files->data);
        return table_fail(table, rc);
    }
    return 0;
}

int32_t cdb_unlock_table(QVCFG_CDB* table) {
    QVCFG_DBFILE* files = table->dbfile;
    if (!files) return table_fail(table, ECM_INVREC);
    if (--files->lock_depth > 0) return 0;
    files->lock_depth = 0;
    const int32_t rc = dbase::d4unlock(files->data);
    if (rc != 0) return table_fail(table, rc);
    if (table->flags & CDB_WRITTEN) {
        table->flags &= ~CDB_WRITTEN;
        // Readers elsewhere tell a changed table by the data file's time.
        utimensat(AT_FDCWD, files->data_path.c_str(), nullptr, 0);
    }
    return 0;
}

int32_t cdb_flush_unlock(QVCFG_CDB* table) {
    if (table->dbfile) {
        const int32_t rc = dbase::d4flush(table->dbfile->data);
        if (rc != 0) {
            cdb_unlock_table(table);
            return table_fail(table, rc);
        }
    }
    return cdb_unlock_table(table);
}

dbase::Expr4* cdb_expr_parse(QVCFG_CDB* table, const char* text) {
    if (!table->dbfile || !text) return nullptr;
    return dbase::expr4parse(table->dbfile->data, text);
}

int32_t cdb_expr_true(dbase::Expr4* expression) {
    return expression ? dbase::expr4true(expression) : 0;
}

void cdb_expr_free(dbase::Expr4* expression) {
    if (expression) dbase::expr4free(expression);
}
