/*
 * Quotes names, binds parameters and steps prepared statements to their end. BindParameters has to
 * succeed before RunToEnd steps the statement, and both report trouble by raising through the
 * session, so the code after a Check runs only on success. A write other than VACUUM that finds no
 * transaction open is wrapped in one, which is committed after the last step or rolled back when a
 * step fails.
 */
#include "statement_run.h"

#include <sqlite3.h>
#include <strings.h>

#include "values.h"

namespace ado::detail {

std::string QuotedIdentifier(std::string_view utf8_name) {
    std::string out = "\"";
    for (char c : utf8_name) {
        out += c;
        // A quote inside the name is doubled, so a"b becomes "a""b".
        if (c == '"') out += '"';
    }
    return out + "\"";
}

void BindParameters(Session& session, const char* source, Statement& stmt, const std::vector<com::Variant>& parameters,
                    std::vector<Cell>& bound) {
    if (static_cast<size_t>(sqlite3_bind_parameter_count(stmt.get())) != parameters.size())
        session.Raise(source, adErrParametersMismatch);
    bound.resize(parameters.size());
    for (size_t i = 0; i < parameters.size(); ++i) {
        if (parameters[i].is_missing()) session.Raise(source, adErrParametersMismatch);
        if (!CellFromParameter(parameters[i], bound[i])) session.Raise(source, adErrValueDoesNotFit);
        // SQLite numbers placeholders from 1, so parameters[0] goes to placeholder 1.
        int rc = BindCell(stmt.get(), static_cast<int>(i + 1), bound[i]);
        if (rc != SQLITE_OK) session.RaiseEngine(source, session.db().Failure(rc));
    }
}

namespace {

bool IsVacuum(sqlite3_stmt* stmt) {
    const char* sql = sqlite3_sql(stmt);
    while (*sql == ' ' || *sql == '\t' || *sql == '\r' || *sql == '\n') ++sql;
    return ::strncasecmp(sql, "VACUUM", 6) == 0;
}

}  // namespace

void RunToEnd(Session& session, const char* source, Statement& stmt, std::vector<Row>* rows, bool with_rowid) {
    const bool writes = sqlite3_stmt_readonly(stmt.get()) == 0;
    if (writes) session.Check(source, session.WritesAllowed());
    // A write of its own waits for the write lock in turn with other processes' writers
    // (VACUUM cannot run inside a transaction, and takes the file to itself anyway).
    const bool own = writes && !session.db().InTransaction() && !IsVacuum(stmt.get());
    if (own) session.Check(source, session.BeginOwnTransaction());
    // Column 0 is the rowid when with_rowid is set, so the cells start at column 1.
    const int first = with_rowid ? 1 : 0;
    for (;;) {
        int rc = sqlite3_step(stmt.get());
        if (rc == SQLITE_DONE) break;
        if (rc != SQLITE_ROW) {
            // The report is taken first, because the reset and the rollback can replace the
            // connection's last error.
            EngineStatus failure = session.db().Failure(rc);
            stmt.reset();
            if (own) session.RollbackOwnTransaction();
            if (writes) session.NoteWriteFailure(failure);
            session.RaiseEngine(source, failure);
        }
        // Without rows the statement is still stepped until SQLITE_DONE, so a write takes full
        // effect.
        if (rows == nullptr) continue;
        Row& row = rows->emplace_back();
        if (with_rowid) row.rowid = sqlite3_column_int64(stmt.get(), 0);
        ReadCells(stmt.get(), first, row.cells);
    }
    stmt.reset();
    if (own) session.Check(source, session.CommitOwnTransaction());
}

}  // namespace ado::detail
