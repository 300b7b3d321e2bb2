/*
 * Keeps a recordset's rows in memory and answers where it stands among them. Load reads the rows
 * and sets the position; afterwards deleted rows keep their place in the list and are skipped, so
 * positions stay valid. The state holds its session alive and is known to it by a plain pointer,
 * from the constructor until it is closed. The session uses that pointer to close the recordset
 * with the connection and to read its rows again after a rollback.
 */
#include "recordset_state.h"

#include <sqlite3.h>

#include "com/error.h"
#include "statement_run.h"

namespace ado::detail {

RecordsetState::RecordsetState(std::shared_ptr<Session> session, CursorTypeEnum cursor_type, LockTypeEnum lock_type,
                               std::string table_name)
    : cursor(cursor_type), lock(lock_type), table(std::move(table_name)), session_(std::move(session)) {
    // The session keeps this bare pointer, so the object must be detached before it goes away; the
    // destructor sees to that, also when Load throws halfway.
    session_->Attach(this);
}

std::shared_ptr<RecordsetState> RecordsetState::Load(const std::shared_ptr<Session>& session, const char* source,
                                                     Statement& stmt, CursorTypeEnum cursor, LockTypeEnum lock,
                                                     std::string table) {
    // Taken before the name is moved into the state on the next line.
    const bool with_rowid = !table.empty();
    auto state = std::make_shared<RecordsetState>(session, cursor, lock, std::move(table));
    state->columns = stmt.columns(with_rowid ? 1 : 0);
    RunToEnd(*session, source, stmt, &state->rows, with_rowid);
    state->Loaded();
    return state;
}

RecordsetState::~RecordsetState() {
    try {
        Close();
    } catch (...) {
        // A recordset going away cannot report; its edit is cancelled either way.
    }
}

Session& RecordsetState::Call() {
    if (!session_ || !session_->IsOpen()) RaiseLayerError(kRecordsetSource, adErrObjectClosed);
    session_->BeginCall();
    return *session_;
}

void RecordsetState::Close() {
    if (!session_) return;
    // This copy keeps the session alive until the function ends, even when the recordset held the
    // last reference to it.
    std::shared_ptr<Session> session = session_;
    session->Detach(this);
    CloseFromConnection();
}

void RecordsetState::CloseFromConnection() {
    if (!session_) return;
    if (edit) {
        // The share must be given back before session_ is let go. Giving back the last one can
        // commit what earlier Update calls saved; the values still pending are dropped.
        if (edit->locked) session_->ReleaseEditLock(edit->lock_generation);
        edit.reset();
    }
    session_.reset();
    rows.clear();
    live_ = 0;
}

void RecordsetState::CountLive() {
    live_ = 0;
    for (const Row& row : rows) live_ += row.deleted ? 0 : 1;
}

void RecordsetState::Loaded() {
    CountLive();
    // Without rows this is 0, which equals rows.size() and so means EOF.
    position = FirstLive(0);
}

bool RecordsetState::AtEOF() const {
    // A row being added is current although it has no place among the rows, so neither end is
    // reported.
    if (edit && edit->adding) return false;
    // With no live row, both AtEOF and AtBOF are true, whatever the position.
    return live_ == 0 || position >= static_cast<long>(rows.size());
}

bool RecordsetState::AtBOF() const {
    if (edit && edit->adding) return false;
    return live_ == 0 || position < 0;
}

long RecordsetState::FirstLive(long from) const {
    long i = from < 0 ? 0 : from;
    while (i < static_cast<long>(rows.size()) && rows[static_cast<size_t>(i)].deleted) ++i;
    // With rows 1 and 2 of four deleted, a search from 1 gives 3, and one from 4 gives 4, the EOF
    // position.
    return i;
}

long RecordsetState::LastLive(long from) const {
    long i = from >= static_cast<long>(rows.size()) ? static_cast<long>(rows.size()) - 1 : from;
    while (i >= 0 && rows[static_cast<size_t>(i)].deleted) --i;
    return i;
}

void RecordsetState::MoveTo(long to) { position = to; }

int RecordsetState::Column(std::string_view name) {
    int index = FindColumn(*columns, name);
    if (index < 0) session_->Raise(kRecordsetSource, adErrItemNotFound);
    return index;
}

const Cell& RecordsetState::Value(int index) {
    // The reference points into the pending edit or the row list, so it must be used before either
    // changes.
    if (edit) return edit->values[static_cast<size_t>(index)];
    if (position < 0 || position >= static_cast<long>(rows.size()) || rows[static_cast<size_t>(position)].deleted)
        session_->Raise(kRecordsetSource, adErrNoCurrentRecord);
    return rows[static_cast<size_t>(position)].cells[static_cast<size_t>(index)];
}

bool RecordsetState::ReadStored(int64_t rowid, std::vector<Cell>& cells) {
    Statement stmt;
    // The table name is already quoted. SELECT * leaves out the rowid, so the cells line up with
    // columns. The text is the same for each row, so a refresh reuses one cached statement.
    session_->Check(kRecordsetSource, session_->db().Prepare("SELECT * FROM " + table + " WHERE rowid = ?", stmt));
    sqlite3_bind_int64(stmt.get(), 1, rowid);
    std::vector<Row> found;
    RunToEnd(*session_, kRecordsetSource, stmt, &found, false);
    if (found.empty()) return false;
    cells = std::move(found.front().cells);
    return true;
}

void RecordsetState::RefreshAfterRollback() {
    if (table.empty() || !session_) return;
    try {
        for (Row& row : rows) {
            if (row.rowid == 0) continue;
            // A row whose deletion was rolled back becomes live again, and one whose insertion was
            // rolled back is marked deleted. The position is not moved, so it may rest on a
            // deleted row; Value then raises adErrNoCurrentRecord.
            row.deleted = !ReadStored(row.rowid, row.cells);
        }
        // The pending change is from now on measured against the restored row, not against values
        // the rollback has undone.
        if (edit && !edit->adding) edit->original = rows[edit->row].cells;
    } catch (const com::Error&) {
        // The rows stay as they were read; a later Update compares them with the table.
    }
    CountLive();
}

}  // namespace ado::detail
