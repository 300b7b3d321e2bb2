/*
 * Passes the calls on a connection to the Session that its copies share, which holds the database,
 * the errors and the transaction state. Calls that need an open database go through one check that
 * also begins the call on the session; opening and creating share a path that demands the
 * opposite.
 */
#include "ado/connection.h"

#include <sqlite3.h>

#include "qvfs/fs.h"
#include "session.h"

namespace ado {

using detail::Database;
using detail::EngineStatus;
using detail::kConnectionSource;
using detail::Session;

namespace {

Session& open_session(const std::shared_ptr<Session>& session) {
    if (!session->IsOpen()) session->Raise(kConnectionSource, adErrObjectClosed);
    session->BeginCall();
    return *session;
}

using OpenFile = EngineStatus (*)(const std::string& native, std::unique_ptr<Database>& out);

// The session receives the database only after the open has succeeded, so a failure leaves the
// connection closed and ready for another attempt.
void open_file(Session& session, const std::string& path, OpenFile open) {
    session.BeginCall();
    if (session.IsOpen()) session.Raise(kConnectionSource, adErrObjectOpen);
    std::string native;
    // A path with no native form is reported as an engine failure, just like a file that cannot be
    // opened.
    if (!qvfs::to_native(path, native))
        session.RaiseEngine(kConnectionSource, {SQLITE_CANTOPEN, "unable to open database file (" + path + ")"});
    std::unique_ptr<Database> database;
    session.Check(kConnectionSource, open(native, database));
    session.Opened(std::move(database));
}

}  // namespace

Connection::Connection() : session_(std::make_shared<Session>()) {}

void Connection::Open(const std::string& path, ConnectModeEnum mode) {
    // Any mode other than adModeRead opens for writing. The lambdas capture nothing, which lets
    // them convert to the plain function pointer OpenFile.
    if (mode == adModeRead) {
        open_file(*session_, path, [](const std::string& native, std::unique_ptr<Database>& out) {
            return Database::Open(native, true, out);
        });
    } else {
        open_file(*session_, path, [](const std::string& native, std::unique_ptr<Database>& out) {
            return Database::Open(native, false, out);
        });
    }
}

void Connection::CreateDatabase(const std::string& path) { open_file(*session_, path, &Database::Create); }

void Connection::Close() { open_session(session_).Close(); }

bool Connection::IsOpen() const { return session_->IsOpen(); }

int32_t Connection::BusyTimeout() const { return session_->busy_timeout(); }

void Connection::SetBusyTimeout(int32_t milliseconds) { session_->SetBusyTimeout(milliseconds); }

void Connection::BeginTrans() { open_session(session_).BeginTrans(); }

void Connection::CommitTrans() { open_session(session_).CommitTrans(); }

void Connection::RollbackTrans() { open_session(session_).RollbackTrans(); }

// The list belongs to the session and changes with later calls; copy it to keep it.
const std::vector<ProviderError>& Connection::Errors() const { return session_->errors(); }

bool IsUniqueKeyRefusal(const Connection& connection) {
    // These are extended result codes; the plain SQLITE_CONSTRAINT matches neither.
    const int code = connection.session_->last_failure_code();
    return code == SQLITE_CONSTRAINT_UNIQUE || code == SQLITE_CONSTRAINT_PRIMARYKEY;
}

}  // namespace ado
