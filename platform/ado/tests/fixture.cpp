/*
 * Builds the small database that the tests work on and gives them short ways to open it, run SQL,
 * read rows and catch errors. Create lays down the schema and the rows through Run, and Rows turns
 * a query's result into strings that can be compared at once. Errors pass through Run and Rows to
 * the caller, where ErrorOf turns them into values. Sqlite3 reaches a file from a separate
 * process, outside the library under test.
 */
#include "fixture.h"

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "com/basic.h"

namespace fixture {

// The null at the end stops the loop in Create. Fruit.ID is UNIQUE while Guarded.ID is the primary
// key, because the engine reports the two with different codes and the tests tell them apart.
const char* const kSchema[] = {
    "CREATE TABLE Fruit (ID TEXT COLLATE NOCASE UNIQUE, Name TEXT COLLATE NOCASE, "
    "ParentMember TEXT COLLATE NOCASE, \"Table\" TEXT COLLATE NOCASE, Qty INTEGER, Price REAL)",
    "CREATE TABLE Stock (FruitID TEXT COLLATE NOCASE, Amount INTEGER)",
    "CREATE TABLE Guarded (ID TEXT COLLATE NOCASE PRIMARY KEY, Name TEXT COLLATE NOCASE)",
    "CREATE TRIGGER GuardedRefuses BEFORE INSERT ON Guarded WHEN NEW.Name = 'refused' "
    "BEGIN SELECT RAISE(ABORT, 'refused by the trigger'); END",
    "CREATE TABLE Counted (ID TEXT NOT NULL, N INTEGER CHECK (N >= 0))",
    nullptr,
};

ado::Connection Open(const std::string& path, ado::ConnectModeEnum mode) {
    ado::Connection connection;
    connection.Open(path, mode);
    return connection;
}

void Run(const ado::Connection& connection, const std::string& sql, std::vector<com::Variant> parameters) {
    ado::Command command(connection, sql);
    command.Parameters() = std::move(parameters);
    command.Execute();
}

void Create(const std::string& path) {
    ado::Connection connection;
    connection.CreateDatabase(path);
    // One transaction covers the schema and the rows, so they are committed together and not
    // statement by statement.
    connection.BeginTrans();
    for (const char* const* statement = kSchema; *statement != nullptr; ++statement) Run(connection, *statement);
    const char* fruit[][4] = {
        {"F1", "apple", "Member", "T1"},
        {"F2", "Banana", nullptr, "T2"},
        {"F3", "cherry", "", "T1"},
        {"F4", "Pump", "Other", "T3"},
    };
    // Qty runs from 10 to 40 and the stock amount is twice that: F3 has 30 and 60.
    int32_t qty = 10;
    for (const auto& row : fruit) {
        // A null pointer becomes Null while "" stays an empty text, so F2 and F3 differ in
        // ParentMember. Price is left out and is Null in every row.
        Run(connection, "INSERT INTO Fruit (ID, Name, ParentMember, \"Table\", Qty) VALUES (?, ?, ?, ?, ?)",
            {row[0], row[1], row[2] == nullptr ? com::Variant::null() : com::Variant(row[2]), row[3], qty});
        Run(connection, "INSERT INTO Stock (FruitID, Amount) VALUES (?, ?)", {row[0], qty * 2});
        qty += 10;
    }
    connection.CommitTrans();
    connection.Close();
}

std::vector<std::string> Rows(const ado::Connection& connection, const std::string& sql,
                              std::vector<com::Variant> parameters) {
    ado::Recordset rs;
    rs.Open(sql, connection, ado::adOpenForwardOnly, ado::adLockReadOnly, std::move(parameters));
    std::vector<std::string> rows;
    for (; !rs.IsEOF(); rs.MoveNext()) {
        std::string row;
        for (int32_t i = 0; i < rs.Fields().Count(); ++i) {
            const com::Variant value = rs.Fields().Item(i).Value();
            // Fields are joined with a bar and Null is spelled out: F6 without a name gives
            // "F6|<Null>", while an empty text gives nothing after the bar.
            row += (i == 0 ? "" : "|") + (value.is_null() ? std::string("<Null>") : com::CStr(value));
        }
        rows.push_back(row);
    }
    return rows;
}

// Runs the sqlite3 command line tool and blocks until it exits. The status, if asked for, is its
// exit code, or -1 when it did not start or did not exit normally.
std::string Sqlite3(const std::string& path, const std::string& sql, int busy_ms, int* status) {
    int out[2];
    if (::pipe(out) != 0) return "<no pipe>";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Only standard output goes into the pipe, so the tool's error messages are not part of the
    // returned text.
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const std::string timeout = ".timeout " + std::to_string(busy_ms);
    const char* argv[] = {"sqlite3", "-cmd", timeout.c_str(), path.c_str(), sql.c_str(), nullptr};
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, "sqlite3", &actions, nullptr, const_cast<char* const*>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    std::string text;
    char buffer[256];
    // The end of the output is seen only when no write end is open, which is why the parent closes
    // its own first. Reading before waiting keeps a child with much output from blocking on a full
    // pipe.
    for (ssize_t got; (got = ::read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(got));
    ::close(out[0]);
    int exit_status = -1;
    if (rc == 0) ::waitpid(pid, &exit_status, 0);
    if (status != nullptr) *status = rc == 0 && WIFEXITED(exit_status) ? WEXITSTATUS(exit_status) : -1;
    return rc == 0 ? text : "<no sqlite3>";
}

// When nothing is raised the test is marked as failed but goes on with error number 0, so the
// caller's own checks still run. Exceptions of other types pass through.
com::Error ErrorOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const com::Error& error) {
        return error;
    }
    ADD_FAILURE() << "no error was raised";
    return com::Error(0, "", "");
}

}  // namespace fixture
