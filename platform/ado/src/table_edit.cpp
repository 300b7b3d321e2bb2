// Changes through a recordset on a table: the edit of the current row, new rows, deletes, and
// the locks and transactions they run under.
#include <sqlite3.h>

#include <algorithm>

#include "recordset_state.h"
#include "com/error.h"
#include "statement_run.h"
#include "ado/text_codec.h"
#include "values.h"

namespace ado::detail {

// Opens an edit on the current row, or keeps the one already open, so that several Assign calls
// share one. Under pessimistic locking it first takes the write lock and reads the row again;
// otherwise it starts from the cells already in rows. The edit is stored only at the end, so a
// failure on the way leaves none pending.
void RecordsetState::BeginEdit() {
    if (edit) return;
    if (position < 0 || position >= static_cast<long>(rows.size()) || rows[static_cast<size_t>(position)].deleted)
        session_->Raise(kRecordsetSource, adErrNoCurrentRecord);
    Edit started;
    started.row = static_cast<size_t>(position);
    Row& row = rows[started.row];
    if (lock == adLockPessimistic) {
        session_->Check(kRecordsetSource, session_->AcquireEditLock(started.lock_generation));
        started.locked = true;
        // Under the lock the row cannot change any more: the edit starts from what it holds now.
        bool stored = false;
        try {
            stored = ReadStored(row.rowid, row.cells);
        } catch (const com::Error&) {
            // No edit exists yet to give the lock back later, so each failing path here releases
            // it by hand; the status of the release is dropped in favour of the error being
            // raised.
            session_->ReleaseEditLock(started.lock_generation);
            throw;
        }
        if (!stored) {
            session_->ReleaseEditLock(started.lock_generation);
            row.deleted = true;
            --live_;
            session_->Raise(kRecordsetSource, adErrRowChanged);
        }
    }
    started.values = row.cells;
    // original keeps the starting cells for the comparison in Save, while values takes the
    // assignments.
    started.original = row.cells;
    started.assigned.assign(columns->size(), false);
    edit = std::move(started);
}

void RecordsetState::Assign(int index, const com::Variant& value) {
    if (!Updatable()) session_->Raise(kRecordsetSource, adErrFeatureNotAvailable);
    const ColumnInfo& column = (*columns)[static_cast<size_t>(index)];
    Cell cell;
    // Converting before BeginEdit means that a value that does not fit neither opens an edit nor
    // takes the lock.
    if (!CellForColumn(value, column.affinity, cell)) session_->Raise(kRecordsetSource, adErrValueDoesNotFit);
    BeginEdit();
    edit->values[static_cast<size_t>(index)] = std::move(cell);
    edit->assigned[static_cast<size_t>(index)] = true;
}

void RecordsetState::AddNew() {
    if (!Updatable()) session_->Raise(kRecordsetSource, adErrFeatureNotAvailable);
    // Saving comes first, since it can move position to a row just added, and previous_position
    // must record the place after that.
    SavePending();
    Edit started;
    started.adding = true;
    started.previous_position = position;
    if (lock == adLockPessimistic) {
        session_->Check(kRecordsetSource, session_->AcquireEditLock(started.lock_generation));
        started.locked = true;
    }
    started.values.assign(columns->size(), Cell{});
    started.assigned.assign(columns->size(), false);
    edit = std::move(started);
}

void RecordsetState::SavePending() {
    if (edit) Save();
}

void RecordsetState::Update() {
    if (!Updatable()) session_->Raise(kRecordsetSource, adErrFeatureNotAvailable);
    if (edit) Save();
}

void RecordsetState::EndEdit() {
    const bool locked = edit->locked;
    const uint64_t generation = edit->lock_generation;
    // The edit goes before the lock is released, so a failing release raises with no edit left
    // behind; hence the copies above.
    edit.reset();
    if (locked) session_->Check(kRecordsetSource, session_->ReleaseEditLock(generation));
}

void RecordsetState::CancelUpdate() {
    if (!Updatable()) session_->Raise(kRecordsetSource, adErrFeatureNotAvailable);
    if (!edit) return;
    if (edit->adding) position = edit->previous_position;
    EndEdit();
}

// Writes the pending edit and clears it only after the write, and any commit made here, succeeded.
// When the write fails the edit stays, so the caller can try again or cancel.
void RecordsetState::Save() {
    Edit& pending = *edit;
    const std::vector<bool>& assigned = pending.assigned;
    const bool any = std::find(assigned.begin(), assigned.end(), true) != assigned.end();
    // An edit with no assigned field has nothing to write, but a new row without any is still
    // inserted, with DEFAULT VALUES.
    if (!pending.adding && !any) {
        EndEdit();
        return;
    }
    session_->Check(kRecordsetSource, session_->WritesAllowed());

    // A pessimistic edit whose lock was lost takes it again and, like an optimistic one, finds
    // out whether another connection changed the row meanwhile.
    bool check = lock == adLockOptimistic;
    if (pending.locked && !session_->HoldsEditLock(pending.lock_generation)) {
        session_->Check(kRecordsetSource, session_->AcquireEditLock(pending.lock_generation));
        check = true;
    }
    // A transaction is opened here only when neither an edit lock nor the caller's transaction
    // covers the write, for example an optimistic save outside BeginTrans with no pessimistic edit
    // pending.
    const bool own = !pending.locked && !session_->InSharedTransaction();
    if (own) session_->Check(kRecordsetSource, session_->BeginOwnTransaction());

    const std::string& sql = WriteStatement(pending.adding, assigned);
    const bool complete = std::all_of(assigned.begin(), assigned.end(), [](bool set) { return set; });
    const int64_t rowid = pending.adding ? 0 : rows[pending.row].rowid;
    int64_t saved_rowid = rowid;
    std::vector<Cell> stored;
    try {
        if (check && !pending.adding) {
            // The sizes are compared first because this std::equal takes its length from stored
            // alone. The check runs in the transaction of the write, so the row compared is the
            // row updated.
            if (!ReadStored(rowid, stored) || stored.size() != pending.original.size() ||
                !std::equal(stored.begin(), stored.end(), pending.original.begin(), Identical))
                session_->Raise(kRecordsetSource, adErrRowChanged);
        }
        Statement stmt;
        session_->Check(kRecordsetSource, session_->db().Prepare(sql, stmt));
        int index = 1;
        for (size_t i = 0; i < assigned.size(); ++i) {
            // Only assigned fields have a placeholder. With fields 0 and 2 of three assigned, they
            // bind at 1 and 2, and index ends at 3 for the rowid.
            if (assigned[i]) BindCell(stmt.get(), index++, pending.values[i]);
        }
        if (!pending.adding) sqlite3_bind_int64(stmt.get(), index, rowid);
        RunToEnd(*session_, kRecordsetSource, stmt, nullptr, false);
        if (!pending.adding && session_->db().Changes() == 0) session_->Raise(kRecordsetSource, adErrRowChanged);
        if (pending.adding) saved_rowid = session_->db().LastInsertRowid();
        // The values were converted for their columns as the engine stores them; a new row
        // with fields left out is read back for their defaults.
        if (pending.adding && !complete && !ReadStored(saved_rowid, stored))
            session_->Raise(kRecordsetSource, adErrRowChanged);
        if (own) session_->Check(kRecordsetSource, session_->CommitOwnTransaction());
    } catch (const com::Error&) {
        if (own) session_->RollbackOwnTransaction();
        throw;
    }
    if (pending.locked) {
        // The last edit to give the lock back commits; when that fails nothing was saved.
        const uint64_t generation = pending.lock_generation;
        pending.locked = false;
        EngineStatus released = session_->ReleaseEditLock(generation);
        if (!released.ok()) {
            // The edit counts as locked again, so the next Save tests its generation and retakes a
            // lost lock.
            pending.locked = true;
            session_->RaiseEngine(kRecordsetSource, released);
        }
    }
    std::vector<Cell>& cells = pending.adding && !complete ? stored : pending.values;
    if (pending.adding) {
        Row& added = rows.emplace_back();
        added.rowid = saved_rowid;
        added.cells = std::move(cells);
        position = static_cast<long>(rows.size()) - 1;
        ++live_;
    } else {
        rows[pending.row].cells = std::move(cells);
    }
    // pending refers into edit, so the reset has to come last.
    edit.reset();
}

const std::string& RecordsetState::WriteStatement(bool adding, const std::vector<bool>& assigned) {
    // The last text is kept, so editing row after row with the same fields builds it once. The
    // returned reference shows this text until a call with another kind of write or other fields
    // replaces it.
    if (!statement_sql_.empty() && statement_adding_ == adding && statement_fields_ == assigned) return statement_sql_;
    std::string sql;
    if (adding) {
        std::string names, marks;
        for (size_t i = 0; i < assigned.size(); ++i) {
            if (!assigned[i]) continue;
            names += (names.empty() ? "" : ", ") + QuotedIdentifier((*columns)[i].origin);
            marks += marks.empty() ? "?" : ", ?";
        }
        sql = "INSERT INTO " + table + (names.empty() ? " DEFAULT VALUES" : " (" + names + ") VALUES (" + marks + ")");
    } else {
        std::string sets;
        for (size_t i = 0; i < assigned.size(); ++i) {
            if (assigned[i]) sets += (sets.empty() ? "" : ", ") + QuotedIdentifier((*columns)[i].origin) + " = ?";
        }
        // Assigned fields named a and c give SET "a" = ?, "c" = ?; Save binds in this same order
        // and the rowid last.
        sql = "UPDATE " + table + " SET " + sets + " WHERE rowid = ?";
    }
    statement_sql_ = std::move(sql);
    statement_adding_ = adding;
    statement_fields_ = assigned;
    return statement_sql_;
}

void RecordsetState::Delete() {
    if (!Updatable()) session_->Raise(kRecordsetSource, adErrFeatureNotAvailable);
    // Cancelling precedes the position test, as it can move position back, and precedes the choice
    // of own, as it can release the lock.
    if (edit) CancelUpdate();
    if (position < 0 || position >= static_cast<long>(rows.size()) || rows[static_cast<size_t>(position)].deleted)
        session_->Raise(kRecordsetSource, adErrNoCurrentRecord);
    Row& row = rows[static_cast<size_t>(position)];
    session_->Check(kRecordsetSource, session_->WritesAllowed());
    const bool own = !session_->InSharedTransaction();
    if (own) session_->Check(kRecordsetSource, session_->BeginOwnTransaction());
    try {
        std::vector<Cell> stored;
        const bool present = ReadStored(row.rowid, stored);
        // An optimistic delete also demands that the row still holds the cells read earlier; under
        // other locks it only has to exist.
        if (!present || (lock == adLockOptimistic &&
                         !std::equal(stored.begin(), stored.end(), row.cells.begin(), row.cells.end(), Identical)))
            session_->Raise(kRecordsetSource, adErrRowChanged);
        Statement stmt;
        session_->Check(kRecordsetSource, session_->db().Prepare("DELETE FROM " + table + " WHERE rowid = ?", stmt));
        sqlite3_bind_int64(stmt.get(), 1, row.rowid);
        RunToEnd(*session_, kRecordsetSource, stmt, nullptr, false);
        if (own) session_->Check(kRecordsetSource, session_->CommitOwnTransaction());
    } catch (const com::Error&) {
        if (own) session_->RollbackOwnTransaction();
        throw;
    }
    // The row stays in rows so that the other indexes hold; position still points at it, and a
    // second Delete raises adErrNoCurrentRecord.
    row.deleted = true;
    --live_;
}

}  // namespace ado::detail
