// A connection to one database file. Copies of a Connection are the same connection, as object
// references are; the file closes when Close is called or the last copy and the last command or
// recordset on it are gone.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ado/errors.h"

namespace ado {

namespace detail {
class Session;
}

enum ConnectModeEnum { adModeRead = 1, adModeReadWrite = 3 };

class Connection {
public:
    Connection();

    // Opens the existing database file at path (a Windows or native form, its names matched
    // without regard to letter case). A missing file, a directory or a file that is no
    // database fails with adErrEngine and nothing is created. adErrObjectOpen when open.
    void Open(const std::string& path, ConnectModeEnum mode = adModeReadWrite);
    // Makes a new empty database file at path and opens it; refused (adErrEngine) when
    // anything exists there.
    void CreateDatabase(const std::string& path);
    // Rolls back an open transaction, cancels the pending edits of its recordsets, closes
    // them and the file. adErrObjectClosed when not open.
    void Close();
    bool IsOpen() const;

    // How long a statement waits for another connection's lock before it fails: 5,000 ms
    // unless set.
    int32_t BusyTimeout() const;
    void SetBusyTimeout(int32_t milliseconds);

    // One transaction at a time. BeginTrans takes the database's write lock at once (waiting
    // up to the busy timeout), so no write inside it fails for a lock; every write on the
    // connection then belongs to it until CommitTrans or RollbackTrans. A statement refused
    // inside it undoes only itself. When the engine ends the transaction itself (a full disk,
    // an I/O error), later writes and CommitTrans fail until RollbackTrans.
    // adErrTransactionOpen for a second BeginTrans, adErrNoTransaction without one.
    void BeginTrans();
    void CommitTrans();
    void RollbackTrans();

    // The provider errors of the last call on the connection or an object on it; each call
    // clears them first.
    const std::vector<ProviderError>& Errors() const;

private:
    friend class Command;
    friend class Recordset;
    friend bool IsUniqueKeyRefusal(const Connection& connection);

    std::shared_ptr<detail::Session> session_;
};

// Whether the connection's last failed call (a command's execution or an Update) was refused
// by a unique key or primary key, and not by another constraint (NOT NULL, CHECK, a trigger).
bool IsUniqueKeyRefusal(const Connection& connection);

}  // namespace ado
