#include "fixture.h"

#include <gtest/gtest.h>

#include "com/basic.h"

namespace fixture {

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
    connection.BeginTrans();
    for (const char* const* statement = kSchema; *statement != nullptr; ++statement) Run(connection, *statement);
    const char* fruit[][4] = {
        {"F1", "apple", "Member", "T1"},
        {"F2", "Banana", nullptr, "T2"},
        {"F3", "cherry", "", "T1"},
        {"F4", "Pump", "Other", "T3"},
    };
    int32_t qty = 10;
    for (const auto& row : fruit) {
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
            row += (i == 0 ? "" : "|") + (value.is_null() ? std::string("<Null>") : com::CStr(value));
        }
        rows.push_back(row);
    }
    return rows;
}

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
