// A small database for the layer's tests: fruit rows with NOCASE text columns, a unique key,
// a table that refuses rows by a trigger, and helpers to read what the file holds.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ado/command.h"
#include "ado/connection.h"
#include "ado/recordset.h"
#include "com/error.h"
#include "temp_dir.h"

namespace fixture {

// Fruit: ID unique, texts NOCASE; Stock refers to it; Guarded refuses a Name "refused" by a
// trigger; Counted has a CHECK and a NOT NULL column.
extern const char* const kSchema[];

// Creates the fixture database at path with the rows "apple", "Banana", "cherry", "Pump".
void Create(const std::string& path);

// Runs one statement with parameters.
void Run(const ado::Connection& connection, const std::string& sql, std::vector<com::Variant> parameters = {});

// The rows of a query, each field as text ("<Null>" for Null), fields joined by '|'.
std::vector<std::string> Rows(const ado::Connection& connection, const std::string& sql,
                              std::vector<com::Variant> parameters = {});

// The error a call raises; a failure of the test when it raises none.
com::Error ErrorOf(const std::function<void()>& call);

// Runs Debian's sqlite3 program (a process of its own, sharing nothing with this one) on the
// file with one statement, waiting up to busy_ms for a lock; its standard output, and its exit
// status in *status when given.
std::string Sqlite3(const std::string& path, const std::string& sql, int busy_ms = 0, int* status = nullptr);

// A connection opened on the file.
ado::Connection Open(const std::string& path, ado::ConnectModeEnum mode = ado::adModeReadWrite);

// A test on a fresh fixture database, with a connection open on it.
class FruitDatabase : public ::testing::Test {
protected:
    void SetUp() override {
        Create(path);
        db = Open(path);
    }
    TempDir dir;
    const std::string path = dir / "AOInstances.mdb";
    ado::Connection db;
};

}  // namespace fixture
