// The state of one open connection: its database, the errors of the last call, the caller's
// transaction and the write lock that pessimistic edits share.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ado/errors.h"
#include "engine.h"

namespace ado::detail {

class RecordsetState;

inline constexpr char kConnectionSource[] = "ADODB.Connection";
inline constexpr char kCommandSource[] = "ADODB.Command";
inline constexpr char kRecordsetSource[] = "ADODB.Recordset";

// Raises one of the layer's own errors with the original layer's text for it.
[[noreturn]] void RaiseLayerError(const char* source, int32_t number);

class Session {
public:
    Session() = default;
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    bool IsOpen() const { return database_ != nullptr; }
    // Takes the database just opened, with the busy timeout set for the connection.
    void Opened(std::unique_ptr<Database> database);
    Database& db() { return *database_; }
    int32_t busy_timeout() const { return busy_timeout_; }
    void SetBusyTimeout(int32_t milliseconds);

    // ---- Errors ----

    // Every call starts with an empty error list.
    void BeginCall() { errors_.clear(); }
    const std::vector<ProviderError>& errors() const { return errors_; }
    int last_failure_code() const { return last_failure_code_; }
    // Raises one of the layer's own errors with its text.
    [[noreturn]] void Raise(const char* source, int32_t number);
    // Raises an engine failure and keeps it as the provider error of the call.
    [[noreturn]] void RaiseEngine(const char* source, const EngineStatus& status);
    void Check(const char* source, const EngineStatus& status) {
        if (!status.ok()) RaiseEngine(source, status);
    }

    // ---- Transactions ----

    void BeginTrans();
    void CommitTrans();
    void RollbackTrans();
    bool InCallerTransaction() const { return caller_transaction_; }
    // Whether a write now runs inside a transaction that someone else ends: the caller's, or
    // the lock of pending pessimistic edits.
    bool InSharedTransaction() const { return caller_transaction_ || edit_locks_ > 0; }

    // Refuses a write after the engine ended the caller's transaction by itself, so that no
    // later write is committed alone.
    EngineStatus WritesAllowed() const;
    // Looks, after a failed write, whether the engine ended the caller's transaction.
    void NoteWriteFailure(const EngineStatus& failure);

    // A short transaction of one write, for a write outside any shared transaction.
    EngineStatus BeginOwnTransaction();
    EngineStatus CommitOwnTransaction();
    void RollbackOwnTransaction();

    // ---- The write lock of pessimistic edits ----

    // Takes the write lock for one edit (or counts one more edit that shares it). The edit
    // keeps the generation it got: a lock that was lost (the engine ended its transaction) is
    // not given back twice.
    EngineStatus AcquireEditLock(uint64_t& generation);
    // Gives back one edit's share; the last one commits what the edits wrote.
    EngineStatus ReleaseEditLock(uint64_t generation);
    bool HoldsEditLock(uint64_t generation) const { return generation == lock_generation_ && edit_locks_ > 0; }

    // ---- Recordsets ----

    void Attach(RecordsetState* recordset);
    void Detach(RecordsetState* recordset);

    // Rolls back the caller's transaction, cancels the edits of every recordset, closes them
    // and the file.
    void Close();

private:
    void LoseEditLock();
    // After the caller's transaction ended, pending pessimistic edits take the lock again.
    void RetakeEditLock();
    void RefreshRecordsets();

    std::unique_ptr<Database> database_;
    int32_t busy_timeout_ = 5000;
    std::vector<ProviderError> errors_;
    int last_failure_code_ = 0;

    bool caller_transaction_ = false;
    // The failure after which the engine ended the caller's transaction, until RollbackTrans.
    EngineStatus ended_by_engine_;
    int edit_locks_ = 0;
    uint64_t lock_generation_ = 1;

    std::vector<RecordsetState*> recordsets_;
};

}  // namespace ado::detail
