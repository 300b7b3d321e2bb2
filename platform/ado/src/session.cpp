/*
 * Holds what the recordsets of one connection share: its database, its transactions, its errors
 * and the write lock of pessimistic edits. The SQLite connection has one transaction at a time,
 * which belongs either to the caller (BeginTrans) or to the layer, for its own writes and for
 * pending edits. The edits share that lock by a count and a generation number, and BeginTrans,
 * CommitTrans and RollbackTrans carry it over from one transaction to the next. When the engine
 * ends a transaction by itself, NoteWriteFailure records it, so that later steps do not act as if
 * it were still open.
 */
#include "session.h"

#include <sqlite3.h>

#include <algorithm>

#include "com/error.h"
#include "recordset_state.h"

namespace ado::detail {
namespace {

// The texts the original layer gives for its own errors.
const char* description(int32_t number) {
    switch (number) {
        case adErrItemNotFound:
            return "Item cannot be found in the collection corresponding to the requested name or ordinal.";
        case adErrNoCurrentRecord:
            return "Either BOF or EOF is True, or the current record has been deleted. Requested operation "
                   "requires a current record.";
        case adErrObjectClosed: return "Operation is not allowed when the object is closed.";
        case adErrObjectOpen: return "Operation is not allowed when the object is open.";
        case adErrFeatureNotAvailable:
            return "Current Recordset does not support updating. This may be a limitation of the provider, "
                   "or of the selected locktype.";
        case adErrCannotFetchBackward: return "Rowset does not support fetching backward.";
        case adErrValueDoesNotFit: return "Multiple-step operation generated errors. Check each status value.";
        case adErrParametersMismatch: return "No value given for one or more required parameters.";
        case adErrRowChanged:
            return "Row cannot be located for updating. Some values may have been changed since it was last read.";
        case adErrTransactionOpen: return "Only one transaction can be active on this session.";
        case adErrNoTransaction: return "No transaction is active.";
        // Engine failures do not come through here; RaiseEngine passes on the engine's own
        // message.
        default: return "Unspecified error";
    }
}

}  // namespace

void RaiseLayerError(const char* source, int32_t number) { throw com::Error(number, source, description(number)); }

void Session::Opened(std::unique_ptr<Database> database) {
    database_ = std::move(database);
    // A timeout set while the connection was closed takes effect here, replacing the database's
    // default.
    database_->SetBusyTimeout(busy_timeout_);
    caller_transaction_ = false;
    ended_by_engine_ = {};
    edit_locks_ = 0;
}

Session::~Session() { Close(); }

void Session::SetBusyTimeout(int32_t milliseconds) {
    // A negative time counts as 0, which means a locked database is reported without waiting.
    busy_timeout_ = std::max(milliseconds, 0);
    if (database_) database_->SetBusyTimeout(busy_timeout_);
}

void Session::Raise(const char* source, int32_t number) {
    // Zero marks the failure as the layer's own, so an engine code from an earlier call is not
    // taken for its cause.
    last_failure_code_ = 0;
    RaiseLayerError(source, number);
}

void Session::RaiseEngine(const char* source, const EngineStatus& status) {
    ProviderError error;
    error.Source = source;
    error.Description = status.message;
    error.NativeError = status.code;
    // The low byte of an extended result code is its primary code: SQLITE_CONSTRAINT_UNIQUE is
    // 2067, and 2067 & 0xFF is 19, SQLITE_CONSTRAINT. Every kind of constraint failure thus gives
    // 23000.
    error.SQLState = (status.code & 0xFF) == SQLITE_CONSTRAINT ? "23000" : "HY000";
    errors_.push_back(error);
    last_failure_code_ = status.code;
    throw com::Error(adErrEngine, source, status.message);
}

// ---- Transactions ----

void Session::BeginTrans() {
    if (caller_transaction_) Raise(kConnectionSource, adErrTransactionOpen);
    if (edit_locks_ > 0 && database_->InTransaction()) {
        // What the pending edits' lock covers so far was saved by its Update calls: it is
        // committed, so that a rollback of the new transaction keeps it.
        EngineStatus committed = database_->Exec("COMMIT");
        if (!committed.ok()) {
            RollbackOwnTransaction();
            LoseEditLock();
            RaiseEngine(kConnectionSource, committed);
        }
    }
    EngineStatus begun = database_->BeginWrite();
    if (!begun.ok()) {
        // The edits' transaction was committed above, so they hold no lock now; this tries to get
        // it back before the failure is reported.
        if (edit_locks_ > 0) RetakeEditLock();
        RaiseEngine(kConnectionSource, begun);
    }
    // Set only after the engine has begun, so a failed BeginTrans leaves no transaction to end.
    // Pending edits keep their shares and are now covered by this transaction.
    caller_transaction_ = true;
    ended_by_engine_ = {};
}

void Session::CommitTrans() {
    if (!caller_transaction_) Raise(kConnectionSource, adErrNoTransaction);
    // Once the engine has ended the transaction there is nothing left to commit. Reporting success
    // would hide the lost writes, so the caller has to call RollbackTrans.
    Check(kConnectionSource, WritesAllowed());
    if (database_->InTransaction()) {
        EngineStatus committed = database_->Exec("COMMIT");
        if (!committed.ok()) {
            // If the transaction is still open after the failed COMMIT, nothing is noted, and the
            // caller may commit again or roll back.
            NoteWriteFailure(committed);
            RaiseEngine(kConnectionSource, committed);
        }
    }
    caller_transaction_ = false;
    // The COMMIT also gave up the write lock that pending edits relied on, so a new transaction is
    // begun for them.
    RetakeEditLock();
}

void Session::RollbackTrans() {
    if (!caller_transaction_) Raise(kConnectionSource, adErrNoTransaction);
    // The engine may have rolled back already, and a ROLLBACK outside a transaction is an error.
    // In that case only the flags and rows need putting right.
    if (database_->InTransaction()) Check(kConnectionSource, database_->Exec("ROLLBACK"));
    caller_transaction_ = false;
    ended_by_engine_ = {};
    RefreshRecordsets();
    RetakeEditLock();
}

// After the engine has ended a caller's transaction, SQLite is back in autocommit mode, and a
// further write would be kept at once, out of reach of the caller's rollback. The refusal carries
// the code of the failure that ended it.
EngineStatus Session::WritesAllowed() const {
    if (!caller_transaction_ || ended_by_engine_.ok()) return {};
    EngineStatus refused = ended_by_engine_;
    refused.message = "the transaction was ended by the engine after an earlier failure and must be rolled "
                      "back: " + refused.message;
    return refused;
}

void Session::NoteWriteFailure(const EngineStatus& failure) {
    // A transaction that is still open means that only the statement failed, so nothing was lost.
    if (database_->InTransaction()) return;
    // Only the first failure is kept, since that is the one that ended the transaction.
    if (caller_transaction_ && ended_by_engine_.ok()) ended_by_engine_ = failure;
    if (!caller_transaction_ && edit_locks_ > 0) LoseEditLock();
}

EngineStatus Session::BeginOwnTransaction() { return database_->BeginWrite(); }

EngineStatus Session::CommitOwnTransaction() {
    EngineStatus committed = database_->Exec("COMMIT");
    // A failed COMMIT can leave the transaction open, and with it the write lock.
    if (!committed.ok()) RollbackOwnTransaction();
    return committed;
}

void Session::RollbackOwnTransaction() {
    if (database_->InTransaction()) database_->Exec("ROLLBACK");
}

// ---- The write lock of pessimistic edits ----

EngineStatus Session::AcquireEditLock(uint64_t& generation) {
    // A caller's transaction already holds the write lock from its start, so here the share is
    // only counted. Otherwise the first share begins a transaction and later ones join it. On
    // failure neither the count nor the generation is touched.
    if (caller_transaction_) {
        if (EngineStatus allowed = WritesAllowed(); !allowed.ok()) return allowed;
    } else if (edit_locks_ == 0) {
        if (EngineStatus begun = database_->BeginWrite(); !begun.ok()) return begun;
    }
    ++edit_locks_;
    generation = lock_generation_;
    return {};
}

EngineStatus Session::ReleaseEditLock(uint64_t generation) {
    if (!HoldsEditLock(generation)) return {};
    // Two edits bring the count to 2; the first release leaves 1 and keeps the lock, the second
    // reaches 0 and commits. Inside a caller's transaction the commit is left to the caller.
    if (--edit_locks_ > 0 || caller_transaction_ || !database_->InTransaction()) return {};
    EngineStatus committed = CommitOwnTransaction();
    if (!committed.ok()) ++lock_generation_;
    return committed;
}

void Session::LoseEditLock() {
    edit_locks_ = 0;
    // The new number tells shares handed out before the loss from those taken later, so an old
    // edit cannot give back a newer one's share.
    ++lock_generation_;
}

void Session::RetakeEditLock() {
    if (edit_locks_ == 0 || database_->InTransaction()) return;
    // On success the count and generation stay the same, so the edits' shares remain valid. If the
    // lock cannot be had within the busy timeout, all shares are given up together.
    if (!database_->BeginWrite().ok()) LoseEditLock();
}

// ---- Recordsets ----

void Session::Attach(RecordsetState* recordset) { recordsets_.push_back(recordset); }

void Session::Detach(RecordsetState* recordset) {
    recordsets_.erase(std::remove(recordsets_.begin(), recordsets_.end(), recordset), recordsets_.end());
}

void Session::RefreshRecordsets() {
    for (RecordsetState* recordset : recordsets_) recordset->RefreshAfterRollback();
}

void Session::Close() {
    if (!database_) return;
    if (caller_transaction_) {
        // The caller's work must be rolled back before the flag is cleared. With the flag cleared
        // and the transaction still open, releasing the last edit below would commit it.
        RollbackOwnTransaction();
        caller_transaction_ = false;
    }
    // Cancelling the edits gives back their lock; what earlier Update calls saved under it is
    // committed with the last one.
    const std::vector<RecordsetState*> open = recordsets_;
    for (RecordsetState* recordset : open) recordset->CloseFromConnection();
    recordsets_.clear();
    RollbackOwnTransaction();
    // The database goes last, because closing the recordsets may still commit through it.
    database_.reset();
}

}  // namespace ado::detail
